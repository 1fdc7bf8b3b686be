#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"
#include "event_table_helpers.hpp"
#include "storage_test_helpers.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/checksum.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/database_header.hpp"
#include "vellum/storage/magic_bytes.hpp"
#include "vellum/storage/main_header.hpp"
#include "vellum/storage/single_file_block_manager.hpp"
#include "vellum/storage/storage_version.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace vellum {

namespace {

//! The database header stored at a file offset of an unencrypted file.
DatabaseHeader ReadDatabaseHeader(const std::string &path, idx_t offset) {
	auto bytes = ReadFileBytes(path);
	MainHeader main_header;
	main_header.version_number = 67;
	return DeserializeDatabaseHeader(main_header, data_ptr_cast(bytes.data() + offset + 8));
}

//! Rewrites the main header's version number and its checksum.
void SetFileVersion(const std::string &path, uint64_t version) {
	auto bytes = ReadFileBytes(path);
	memcpy(bytes.data() + 12, &version, sizeof(version));
	uint64_t checksum = Checksum(const_data_ptr_cast(bytes.data() + 8), 4096 - 8);
	memcpy(bytes.data(), &checksum, sizeof(checksum));
	WriteFileBytes(path, bytes);
}

SingleFileBlockManager &FileBlocks(AttachedDatabase &attached) {
	return static_cast<SingleFileBlockManager &>(attached.GetStorageManager().GetBlockManager());
}

} // namespace

TEST(SingleFileStorage, CreatesAndReopensAFile) {
	TempDirectory temp;
	auto path = temp.Join("new.db");
	WriteFileBytes(path + ".wal", {'x'});
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path);
		EXPECT_FALSE(FileExists(path + ".wal")) << "a stale log beside a new file is removed";
		auto size = attached->GetStorageManager().GetDatabaseSize();
		EXPECT_EQ(size.total_blocks, 0u);
		EXPECT_EQ(size.bytes, 0u);
		EXPECT_EQ(size.wal_size, 0u);
		EXPECT_EQ(size.block_size, 262144u);
		EXPECT_EQ(attached->tags["storage_version"], "v1.0.0+");
	}
	EXPECT_EQ(FileSize(path), 12288u) << "three header blocks";
	auto bytes = ReadFileBytes(path);
	EXPECT_EQ(std::string(bytes.data() + 8, 4), "VELL");
	uint64_t version;
	memcpy(&version, bytes.data() + 12, sizeof(version));
	EXPECT_EQ(version, 64u) << "the default storage version writes format 64";
	for (auto offset : {idx_t(4096), idx_t(8192)}) {
		auto header = ReadDatabaseHeader(path, offset);
		EXPECT_EQ(header.iteration, 0u);
		EXPECT_EQ(header.meta_block, MetaBlockPointer::INVALID_POINTER);
		EXPECT_EQ(header.free_list, MetaBlockPointer::INVALID_POINTER);
		EXPECT_EQ(header.block_count, 0u);
		EXPECT_EQ(header.block_alloc_size, 262144u);
		EXPECT_EQ(header.vector_size, 2048u);
	}
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	EXPECT_EQ(attached->GetStorageManager().GetStorageVersion().GetIndex(), 1u);
	EXPECT_EQ(attached->GetStorageManager().GetWALPath(), path + ".wal");
}

TEST(SingleFileStorage, CheckpointsAndReloadsTheCatalog) {
	TempDirectory temp;
	auto path = temp.Join("catalog.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path, WithOptions({{"storage_version", Value("v1.4.0")}}));
		CreateEntries(*attached);
		ForceCheckpoint(*attached);
		auto first = ReadDatabaseHeader(path, 4096);
		EXPECT_EQ(first.iteration, 1u) << "the first checkpoint writes header 1";
		EXPECT_NE(first.meta_block, MetaBlockPointer::INVALID_POINTER);
		EXPECT_EQ(first.serialization_compatibility, 6u);
		ForceCheckpoint(*attached);
		EXPECT_EQ(ReadDatabaseHeader(path, 8192).iteration, 2u) << "the second writes header 2";
		EXPECT_EQ(ReadDatabaseHeader(path, 4096).iteration, 1u);
	}
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	EXPECT_EQ(attached->tags["storage_version"], "v1.4.0+");
	EXPECT_TRUE(Lookup(*attached, "analytics", CatalogType::SEQUENCE_ENTRY, "ids"));
	auto sequence = Lookup(*attached, "analytics", CatalogType::SEQUENCE_ENTRY, "ids");
	ASSERT_TRUE(sequence);
	auto sequence_info = sequence->GetInfo();
	auto &sequence_data = sequence_info->Cast<CreateSequenceInfo>();
	EXPECT_EQ(sequence_data.start_value, 5);
	EXPECT_EQ(sequence_data.increment, 3);
	auto type = Lookup(*attached, "main", CatalogType::TYPE_ENTRY, "price");
	ASSERT_TRUE(type);
	EXPECT_EQ(type->Cast<TypeCatalogEntry>().user_type, LogicalType::DECIMAL(10, 2));
	auto table = Lookup(*attached, "main", CatalogType::TABLE_ENTRY, "events");
	ASSERT_TRUE(table);
	auto &columns = table->Cast<TableCatalogEntry>().GetColumns();
	ASSERT_EQ(columns.LogicalColumnCount(), 2u);
	EXPECT_EQ(columns.GetColumn(LogicalIndex(1)).Name(), "name");
	EXPECT_EQ(table->Cast<TableCatalogEntry>().GetStorage().GetTotalRows(), 0u);
	EXPECT_FALSE(Lookup(*attached, "analytics", CatalogType::TABLE_ENTRY, "events"));
}

TEST(SingleFileStorage, CheckpointsAndReloadsTableData) {
	TempDirectory temp;
	auto path = temp.Join("rows.db");
	constexpr idx_t ROWS = 150000;
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path);
		CreateEntries(*attached);
		AppendEvents(EventsTable(*attached), ROWS);
		ForceCheckpoint(*attached);
		// the checkpointed table reads from its stored segments, and more rows go after them
		ExpectEvents(EventsTable(*attached), ROWS);
		AppendEvents(EventsTable(*attached), 1000);
		ForceCheckpoint(*attached);
		auto size = attached->GetStorageManager().GetDatabaseSize();
		EXPECT_GT(size.total_blocks, 2u);
		EXPECT_EQ(size.used_blocks, size.total_blocks - size.free_blocks);
	}
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	auto &table = EventsTable(*attached);
	EXPECT_EQ(table.GetTotalRows(), ROWS + 1000);
	ExpectEvents(table, ROWS + 1000);
}

TEST(SingleFileStorage, EvictedBlocksAreReadFromTheFileAgain) {
	TempDirectory temp;
	auto path = temp.Join("evict.db");
	constexpr idx_t ROWS = 300000;
	WriteEventsFile(path, ROWS);
	auto file_size = FileSize(path);
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	// far less memory than the table's data: scanning it evicts and re-reads blocks
	db.GetBufferManager().SetMemoryLimit(file_size / 4);
	auto attached = AttachFile(db, path);
	auto &table = EventsTable(*attached);
	for (idx_t round = 0; round < 2; round++) {
		ExpectEvents(table, ROWS);
		EXPECT_LE(db.GetBufferPool().GetUsedMemory(), file_size / 4);
	}
}

TEST(SingleFileStorage, VerifiedCheckpointsAccountForEveryBlock) {
	TempDirectory temp;
	auto path = temp.Join("verify.db");
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	db.config.options.set_variables["debug_verify_blocks"] = Value("true");
	auto attached = AttachFile(db, path);
	CreateEntries(*attached);
	AppendEvents(EventsTable(*attached), 50000);
	// each checkpoint checks that every block is used, shared as counted, or free
	ForceCheckpoint(*attached);
	AppendEvents(EventsTable(*attached), 5000);
	ForceCheckpoint(*attached);
	ForceCheckpoint(*attached);
	ExpectEvents(EventsTable(*attached), 55000);
}

TEST(SingleFileStorage, PrefetchReadsRunsOfBlocksAtOnce) {
	TempDirectory temp;
	auto path = temp.Join("prefetch.db");
	WriteEventsFile(path, 100000);
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	auto &blocks = attached->GetStorageManager().GetBlockManager();
	ASSERT_GE(blocks.TotalBlocks(), 8u);
	vector<shared_ptr<BlockHandle>> handles;
	for (block_id_t id : {5, 6, 7, 3}) {
		handles.push_back(blocks.RegisterBlock(id));
	}
	vector<bool> loaded_before;
	for (auto &handle : handles) {
		loaded_before.push_back(handle->IsLoaded());
	}
	db.GetBufferManager().Prefetch(handles);
	for (idx_t i = 0; i < 3; i++) {
		EXPECT_TRUE(handles[i]->IsLoaded()) << "block " << handles[i]->BlockId() << " of the run 5-7";
	}
	EXPECT_EQ(handles[3]->IsLoaded(), loaded_before[3]) << "a single block is left to its pin";
	// the prefetched blocks are unpinned and queued, and their content is verified
	auto pin = db.GetBufferManager().Pin(handles[0]);
	EXPECT_TRUE(pin.IsValid());
}

TEST(SingleFileStorage, RejectsFilesThatAreNotDatabases) {
	TempDirectory temp;
	struct Case {
		const char *name;
		std::string content;
	};
	for (auto &test_case : {Case {"text.db", std::string(5000, 'a')}, Case {"short.db", "PAR1x"},
	                        Case {"empty.db", ""},
	                        Case {"sqlite.db", std::string("SQLite format 3\0", 16) + std::string(200, '\0')}}) {
		SCOPED_TRACE(test_case.name);
		auto path = temp.Join(test_case.name);
		WriteFileBytes(path, std::vector<char>(test_case.content.begin(), test_case.content.end()));
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		EXPECT_EQ(ErrorMessage<IOException>([&]() { AttachFile(db, path); }),
		          "The file \"" + path + "\" exists, but it is not a valid Vellum database file!");
		auto after = ReadFileBytes(path);
		EXPECT_EQ(std::string(after.begin(), after.end()), test_case.content) << "the file is left as it was";
	}
	// the magic is there but the headers are cut off
	auto truncated = temp.Join("truncated.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		AttachFile(db, truncated);
	}
	auto bytes = ReadFileBytes(truncated);
	bytes.resize(6000);
	WriteFileBytes(truncated, bytes);
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	EXPECT_EQ(ErrorMessage<IOException>([&]() { AttachFile(db, truncated); }),
	          "Cannot open database \"" + truncated +
	              "\": the file is too short to hold the database headers (6000 bytes, at least 12288 needed)");
}

TEST(SingleFileStorage, RecognizesFilesByTheirMagicBytes) {
	TempDirectory temp;
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto &fs = db.GetFileSystem();
	WriteFileBytes(temp.Join("data.parquet"), {'P', 'A', 'R', '1', 'x'});
	auto sqlite_header = std::string("SQLite format 3\0", 16);
	WriteFileBytes(temp.Join("data.sqlite"), std::vector<char>(sqlite_header.begin(), sqlite_header.end()));
	WriteFileBytes(temp.Join("data.txt"), {'h', 'e', 'l', 'l', 'o'});
	{
		auto other_instance = OpenTestInstance();
		auto &other = *other_instance;
		AttachFile(other, temp.Join("data.db"));
	}
	struct Case {
		std::string path;
		DataFileType type;
	};
	for (auto &test_case : {Case {":memory:", DataFileType::VELLUM_FILE}, Case {"", DataFileType::VELLUM_FILE},
	                        Case {temp.Join("missing"), DataFileType::FILE_DOES_NOT_EXIST},
	                        Case {temp.Join("data.parquet"), DataFileType::PARQUET_FILE},
	                        Case {temp.Join("data.sqlite"), DataFileType::SQLITE_FILE},
	                        Case {temp.Join("data.txt"), DataFileType::UNKNOWN_FILE},
	                        Case {temp.Join("data.db"), DataFileType::VELLUM_FILE}}) {
		SCOPED_TRACE(test_case.path);
		EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), fs, test_case.path), test_case.type);
	}
}

TEST(SingleFileStorage, RejectsFileFormatsItCannotRead) {
	TempDirectory temp;
	auto path = temp.Join("versions.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		AttachFile(db, path);
	}
	struct Case {
		uint64_t version;
		const char *writer;
	};
	for (auto &test_case : {Case {51, "Vellum version v0.8.0 or v0.8.1"},
	                        Case {63, "an older development version of Vellum"},
	                        Case {68, "an newer version of Vellum"}}) {
		SCOPED_TRACE(test_case.version);
		SetFileVersion(path, test_case.version);
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto message = ErrorMessage<IOException>([&]() { AttachFile(db, path); });
		EXPECT_TRUE(StringUtil::StartsWith(
		    message, "Trying to read a database file with version number " + std::to_string(test_case.version) +
		                 ", but we can only read versions between 64 and 67.\nThe database file was created with " +
		                 test_case.writer + ".\n"))
		    << message;
	}
	EXPECT_EQ(GetVellumVersions(51), "v0.8.0 or v0.8.1");
	EXPECT_EQ(GetVellumVersions(65), "v1.2.0, v1.2.1 or v1.2.2");
	EXPECT_EQ(GetStorageVersionName(3, true), "v1.0.0+");
	EXPECT_EQ(GetStorageVersionName(5, true), "v1.3.0+");
	EXPECT_EQ(GetStorageVersionName(9, false), "--UNKNOWN--");
	EXPECT_EQ(GetSerializationVersion("latest").GetIndex(), 6u);
	EXPECT_FALSE(GetSerializationVersion("v0.9.0").IsValid());
	EXPECT_EQ(GetStorageVersion("v0.9.0").GetIndex(), 64u);
	for (idx_t version = 1; version <= 6; version++) {
		EXPECT_EQ(GetVersionNumberForSerialization(version), version < 4 ? 64u : 61u + version);
	}
}

TEST(SingleFileStorage, DetectsCorruptedBlocks) {
	TempDirectory temp;
	auto path = temp.Join("corrupt.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path);
		CreateEntries(*attached);
		ForceCheckpoint(*attached);
	}
	auto original = ReadFileBytes(path);
	ASSERT_GT(original.size(), 12288u);
	struct Case {
		const char *name;
		idx_t offset;
		idx_t location;
	};
	for (auto &test_case : {Case {"a metadata block", 12288 + 100, 12288}, Case {"database header 1", 4096 + 20, 4096},
	                        Case {"the main header", 60, 0}}) {
		SCOPED_TRACE(test_case.name);
		WriteFileBytes(path, original);
		FlipByte(path, test_case.offset);
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto message = ErrorMessage<IOException>([&]() { AttachFile(db, path); });
		EXPECT_TRUE(StringUtil::StartsWith(message, "Corrupt database file: computed checksum ")) << message;
		EXPECT_TRUE(StringUtil::EndsWith(message, " in block at location " + std::to_string(test_case.location)))
		    << message;
	}
}

TEST(SingleFileStorage, FreeListReusesAndTruncates) {
	TempDirectory temp;
	auto path = temp.Join("free.db");
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	auto &blocks = FileBlocks(*attached);
	for (block_id_t i = 0; i < 10; i++) {
		EXPECT_EQ(blocks.GetFreeBlockId(), i);
	}
	EXPECT_EQ(blocks.PeekFreeBlockId(), 10);
	blocks.MarkBlockAsFree(3);
	blocks.MarkBlockAsFree(7);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { blocks.MarkBlockAsFree(7); }),
	          "MarkBlockAsFree called but block 7 was already freed!");
	EXPECT_EQ(blocks.GetFreeBlockId(), 3) << "the lowest free id first";
	EXPECT_EQ(blocks.PeekFreeBlockId(), 7);
	EXPECT_EQ(blocks.FreeBlocks(), 1u);

	blocks.MarkBlockAsUsed(15);
	EXPECT_EQ(blocks.TotalBlocks(), 16u);
	EXPECT_EQ(blocks.FreeBlocks(), 6u) << "7 and 10 to 14";
	blocks.MarkBlockAsUsed(12);
	EXPECT_EQ(blocks.FreeBlocks(), 5u);
	// a block in use gains owners; releasing one of two keeps it in use
	blocks.MarkBlockAsUsed(4);
	blocks.MarkBlockAsModified(4);
	EXPECT_EQ(blocks.FreeBlocks(), 5u);
	// a single owner's release frees the block only at the next header write
	blocks.MarkBlockAsModified(4);
	EXPECT_EQ(blocks.FreeBlocks(), 5u);
	ForceCheckpoint(*attached);
	EXPECT_GE(blocks.FreeBlocks(), 1u);

	// trailing free blocks are cut off by the checkpoint's truncation
	for (block_id_t i = 16; i < 20; i++) {
		blocks.MarkBlockAsUsed(i);
	}
	for (block_id_t i = 16; i < 20; i++) {
		blocks.MarkBlockAsFree(i);
	}
	ForceCheckpoint(*attached);
	EXPECT_LT(blocks.TotalBlocks(), 20u);
	EXPECT_EQ(FileSize(path), 12288 + blocks.TotalBlocks() * 262144);
}

TEST(SingleFileStorage, RepeatedCheckpointsReuseTheirSpace) {
	TempDirectory temp;
	auto path = temp.Join("reuse.db");
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	CreateEntries(*attached);
	ForceCheckpoint(*attached);
	ForceCheckpoint(*attached);
	auto size = FileSize(path);
	auto total = attached->GetStorageManager().GetDatabaseSize().total_blocks;
	for (idx_t i = 0; i < 5; i++) {
		ForceCheckpoint(*attached);
	}
	EXPECT_EQ(FileSize(path), size) << "metadata of old checkpoints is freed and reused";
	EXPECT_EQ(attached->GetStorageManager().GetDatabaseSize().total_blocks, total);
	auto free_blocks = attached->GetStorageManager().GetDatabaseSize().free_blocks;
	attached.reset();
	auto reopened_instance = OpenTestInstance();
	auto &reopened = *reopened_instance;
	auto again = AttachFile(reopened, path);
	auto reopened_size = again->GetStorageManager().GetDatabaseSize();
	EXPECT_EQ(reopened_size.total_blocks, total) << "the free list is stored with the checkpoint";
	EXPECT_EQ(reopened_size.free_blocks, free_blocks);
	EXPECT_TRUE(Lookup(*again, "main", CatalogType::TABLE_ENTRY, "events"));
}

TEST(SingleFileStorage, AbortedCheckpointKeepsThePreviousOne) {
	TempDirectory temp;
	auto path = temp.Join("abort.db");
	for (auto abort_point : {"AFTER_FREE_LIST_WRITE", "BEFORE_HEADER"}) {
		SCOPED_TRACE(abort_point);
		FileSystem::CreateLocal()->TryRemoveFile(path);
		{
			auto db_instance = OpenTestInstance();
			auto &db = *db_instance;
			auto attached = AttachFile(db, path);
			ForceCheckpoint(*attached);
			CreateEntries(*attached);
			db.config.options.set_variables["debug_checkpoint_abort"] = Value(abort_point);
			auto message = ErrorMessage<FatalException>([&]() { ForceCheckpoint(*attached); });
			EXPECT_TRUE(StringUtil::StartsWith(message, "Failed to create checkpoint because of error: Checkpoint aborted"))
			    << message;
			db.config.options.checkpoint_on_shutdown = false;
		}
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path);
		EXPECT_FALSE(Lookup(*attached, "analytics", CatalogType::SEQUENCE_ENTRY, "ids"))
		    << "the file reopens at the previous checkpoint";
	}
}

TEST(SingleFileStorage, ChecksOpenOptionsAgainstTheFile) {
	TempDirectory temp;
	auto path = temp.Join("options.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		AttachFile(db, path, WithOptions({{"block_size", Value::UBIGINT(16384)}, {"storage_version", Value("v1.2.0")}}));
	}
	EXPECT_EQ(ReadDatabaseHeader(path, 4096).block_alloc_size, 16384u);
	struct Case {
		std::map<std::string, Value> options;
		const char *message;
	};
	vector<Case> cases = {
	    {{{"block_size", Value::UBIGINT(262144)}},
	     "block size parameter does not match the file's block size, got 262144, expected 16384"},
	    {{{"storage_version", Value("v1.1.0")}},
	     "Error opening \"%s\": cannot initialize database with storage version 3 - which is lower than what the "
	     "database itself uses (4). The storage version of an existing database cannot be lowered."},
	    {{{"compress", Value::BOOLEAN(true)}}, "COMPRESS can only be set for in-memory databases"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.message);
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto expected = StringUtil::Replace(test_case.message, "%s", path);
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { AttachFile(db, path, WithOptions(test_case.options)); }),
		          expected);
	}
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path);
	EXPECT_EQ(attached->GetStorageManager().GetBlockManager().GetBlockAllocSize(), 16384u)
	    << "without a block size the file decides";
	EXPECT_EQ(attached->GetStorageManager().GetStorageVersion().GetIndex(), 4u);

	auto missing = temp.Join("missing.db");
	auto read_only_instance = OpenTestInstance();
	auto &read_only = *read_only_instance;
	EXPECT_EQ(ErrorMessage<IOException>(
	              [&]() { AttachFile(read_only, missing, WithOptions({}, AccessMode::READ_ONLY)); }),
	          "Cannot open database \"" + missing + "\" in read-only mode: database does not exist");
	EXPECT_FALSE(FileExists(missing));
}

TEST(SingleFileStorage, ValidatesAttachOptions) {
	struct Case {
		std::map<std::string, Value> options;
		const char *message;
	};
	vector<Case> cases = {
	    {{{"encryption_key", Value::INTEGER(42)}}, "\"42\" is not a valid key. A key must be of type VARCHAR"},
	    {{{"encryption_key", Value("")}}, "Not a valid key. A key cannot be empty"},
	    {{{"encryption_cipher", Value("xyz")}}, "\"xyz\" is not a valid cipher. Try 'GCM' or 'CTR'."},
	    {{{"page_size", Value::INTEGER(4)}}, "Unrecognized option for attach \"page_size\""},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.message);
		StorageOptions options;
		EXPECT_EQ(ErrorMessage<BinderException>([&]() { options.Initialize(test_case.options); }), test_case.message);
	}
	StorageOptions options;
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() {
		          options.Initialize({{"encryption_key", Value("secret")}, {"storage_version", Value("v1.1.0")}});
	          }),
	          "Explicit provided STORAGE_VERSION (\"v1.1.0\") and ENCRYPTION_KEY (storage >= v1.4.0) are not compatible");
	StorageOptions encrypted;
	encrypted.Initialize({{"encryption_key", Value("secret")}, {"encryption_cipher", Value("ctr")}});
	EXPECT_EQ(encrypted.storage_version.GetIndex(), 6u);
	EXPECT_EQ(encrypted.block_header_size.GetIndex(), 40u);
	EXPECT_EQ(encrypted.encryption_cipher, EncryptionTypes::CTR);

	TempDirectory temp;
	struct RowGroupCase {
		idx_t size;
		const char *storage_version;
		const char *message;
	};
	for (auto &test_case :
	     {RowGroupCase {3000, "v1.4.0",
	                    "Invalid row group size: 3000 - row group size must be divisible by the vector size (2048)"},
	      RowGroupCase {0, "v1.4.0", "Invalid row group size: 0 - row group size must be bigger than 0"},
	      RowGroupCase {245760, "v1.1.0",
	                    "Unsupported row group size 245760 - row group sizes >= 122_880 are only supported with "
	                    "STORAGE_VERSION '1.2.0' or above.\nExplicitly specify a newer storage version when creating "
	                    "the database to enable larger row groups"},
	      RowGroupCase {245760, "v1.2.0", NO_EXCEPTION_RAISED}, RowGroupCase {2048, "v1.4.0", NO_EXCEPTION_RAISED}}) {
		SCOPED_TRACE(test_case.size);
		auto path = temp.Join("rows" + std::to_string(test_case.size) + test_case.storage_version + ".db");
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		EXPECT_EQ(ErrorMessage<Exception>([&]() {
			          AttachFile(db, path,
			                     WithOptions({{"row_group_size", Value::UBIGINT(test_case.size)},
			                                  {"storage_version", Value(test_case.storage_version)}}));
		          }),
		          test_case.message);
	}
}

TEST(SingleFileStorage, ReplayingAnExistingLogIsRefusedForNow) {
	TempDirectory temp;
	auto path = temp.Join("logged.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		AttachFile(db, path);
	}
	WriteFileBytes(path + ".wal", {'x'});
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto message = ErrorMessage<NotImplementedException>([&]() { AttachFile(db, path); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "Cannot open database with the write-ahead log")) << message;
}

TEST(SingleFileStorage, InMemoryDatabasesHaveNoFile) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, ":memory:");
	auto &storage = attached->GetStorageManager();
	EXPECT_TRUE(storage.InMemory());
	EXPECT_TRUE(storage.GetBlockManager().InMemory());
	auto size = storage.GetDatabaseSize();
	EXPECT_EQ(size.total_blocks + size.block_size + size.bytes + size.wal_size, 0u);
	EXPECT_EQ(storage.GetStorageVersion().GetIndex(), 6u);
	EXPECT_FALSE(storage.GetWAL());

	auto read_only_options = WithOptions({}, AccessMode::READ_ONLY);
	auto read_only = make_shared_ptr<AttachedDatabase>(db, Catalog::GetSystemCatalog(db), "mem2", ":memory:",
	                                                   read_only_options);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { read_only->Initialize(); }),
	          "Cannot launch in-memory database in read-only mode!");
}

TEST(SingleFileStorage, LogPathsKeepQueryParts) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	struct Case {
		const char *path;
		const char *wal;
	};
	for (auto &test_case : {Case {"/tmp/x.db", "/tmp/x.db.wal"}, Case {"x.db?ver=2", "x.db.wal?ver=2"}}) {
		auto options = WithOptions({});
		AttachedDatabase attached(db, Catalog::GetSystemCatalog(db), "p", test_case.path, options);
		EXPECT_EQ(attached.GetStorageManager().GetWALPath(), test_case.wal);
	}
}

} // namespace vellum
