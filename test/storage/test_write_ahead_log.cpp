#include "vellum/common/checksum.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/write_ahead_log.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/temp_directory.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vellum {

namespace {

//! A log file of the in-memory test database, read back record by record.
class WriteAheadLogTest : public ::testing::Test {
protected:
	WriteAheadLogTest()
	    : db(OpenTestInstance()), attached(DatabaseManager::Get(*db).GetDatabase("memory")),
	      path(directory.path + "/test.wal") {
	}

	vector<data_t> ReadFile() {
		std::ifstream file(path, std::ios::binary);
		return vector<data_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	}
	bool FileExists() {
		std::ifstream file(path);
		return file.good();
	}

	//! The wal_type of the version entry and of every record, checking each record's checksum.
	vector<WALType> ReadTypes(vector<data_t> bytes, idx_t *version = nullptr) {
		vector<WALType> result;
		MemoryStream stream(bytes.data(), bytes.size());
		{
			BinaryDeserializer deserializer(stream);
			deserializer.OnObjectBegin();
			result.push_back(deserializer.ReadProperty<WALType>(100, "wal_type"));
			auto read_version = deserializer.ReadProperty<idx_t>(101, "version");
			if (version) {
				*version = read_version;
			}
			deserializer.OnObjectEnd();
		}
		while (stream.GetPosition() < bytes.size()) {
			auto size = stream.Read<uint64_t>();
			auto checksum = stream.Read<uint64_t>();
			EXPECT_LE(stream.GetPosition() + size, bytes.size());
			EXPECT_EQ(checksum, Checksum(bytes.data() + stream.GetPosition(), size));
			MemoryStream payload(bytes.data() + stream.GetPosition(), size);
			BinaryDeserializer deserializer(payload);
			deserializer.OnObjectBegin();
			result.push_back(deserializer.ReadProperty<WALType>(100, "wal_type"));
			stream.SetPosition(stream.GetPosition() + size);
		}
		return result;
	}

	TempDirectory directory;
	shared_ptr<DatabaseInstance> db;
	shared_ptr<AttachedDatabase> attached;
	std::string path;
};

} // namespace

TEST_F(WriteAheadLogTest, EntriesAreFramedAfterAVersionEntry) {
	WriteAheadLog log(*attached, path);
	log.WriteSetTable("main", "t");
	log.WriteSequenceValue("main", "seq", 3, 4);
	log.WriteCheckpoint(MetaBlockPointer());
	log.Flush();
	EXPECT_EQ(log.GetWALSize(), ReadFile().size());
	idx_t version = 0;
	EXPECT_EQ(ReadTypes(ReadFile(), &version), (vector<WALType> {WALType::WAL_VERSION, WALType::USE_TABLE,
	                                                             WALType::SEQUENCE_VALUE, WALType::CHECKPOINT,
	                                                             WALType::WAL_FLUSH}));
	EXPECT_EQ(version, 2u);
}

TEST_F(WriteAheadLogTest, EntryPayloadsHoldTheirFields) {
	WriteAheadLog log(*attached, path);
	log.WriteSetTable("main", "orders");
	log.WriteDropEntry(WALType::DROP_VIEW, "s", "v");
	log.Flush();
	auto bytes = ReadFile();
	MemoryStream stream(bytes.data(), bytes.size());
	{
		BinaryDeserializer version(stream);
		version.OnObjectBegin();
		version.ReadProperty<WALType>(100, "wal_type");
		version.ReadProperty<idx_t>(101, "version");
		version.OnObjectEnd();
	}
	stream.Read<uint64_t>();
	stream.Read<uint64_t>();
	BinaryDeserializer use_table(stream);
	use_table.OnObjectBegin();
	EXPECT_EQ(use_table.ReadProperty<WALType>(100, "wal_type"), WALType::USE_TABLE);
	EXPECT_EQ(use_table.ReadProperty<std::string>(101, "schema"), "main");
	EXPECT_EQ(use_table.ReadProperty<std::string>(102, "table"), "orders");
	use_table.OnObjectEnd();
	stream.Read<uint64_t>();
	stream.Read<uint64_t>();
	BinaryDeserializer drop(stream);
	drop.OnObjectBegin();
	EXPECT_EQ(drop.ReadProperty<WALType>(100, "wal_type"), WALType::DROP_VIEW);
	EXPECT_EQ(drop.ReadProperty<std::string>(101, "schema"), "s");
	EXPECT_EQ(drop.ReadProperty<std::string>(102, "name"), "v");
	drop.OnObjectEnd();
}

TEST_F(WriteAheadLogTest, FlushWithoutEntriesCreatesNoFile) {
	WriteAheadLog log(*attached, path);
	log.Flush();
	EXPECT_FALSE(FileExists());
	// truncating a log without a file changes nothing
	log.Truncate(10);
	EXPECT_EQ(log.GetWALSize(), 0u);
	EXPECT_FALSE(FileExists());
}

TEST_F(WriteAheadLogTest, TruncateCutsAFailedCommitBack) {
	WriteAheadLog log(*attached, path);
	log.WriteSetTable("main", "t");
	log.Flush();
	auto committed_size = log.GetWALSize();
	// a commit that fails after writing entries is cut back to the size before it
	log.WriteSetTable("main", "u");
	log.WriteSequenceValue("main", "seq", 1, 2);
	log.Truncate(committed_size);
	log.Flush();
	EXPECT_EQ(ReadTypes(ReadFile()), (vector<WALType> {WALType::WAL_VERSION, WALType::USE_TABLE,
	                                                     WALType::WAL_FLUSH, WALType::WAL_FLUSH}));
	// a log cut back keeps its version entry and gets no second one
	log.Truncate(0);
	log.WriteSetTable("main", "t");
	log.Flush();
	EXPECT_EQ(ReadTypes(ReadFile()), (vector<WALType> {WALType::WAL_VERSION, WALType::USE_TABLE, WALType::WAL_FLUSH}));
}

TEST_F(WriteAheadLogTest, TruncateOfAnUnopenedLogHappensAtOpening) {
	{
		WriteAheadLog log(*attached, path);
		log.WriteSetTable("main", "t");
		log.Flush();
	}
	auto full_size = ReadFile().size();
	WriteAheadLog reopened(*attached, path, full_size, WALInitState::UNINITIALIZED);
	reopened.Truncate(full_size - 1);
	EXPECT_EQ(reopened.GetWALSize(), full_size - 1);
	// nothing happened to the file yet
	EXPECT_EQ(ReadFile().size(), full_size);
	reopened.Initialize();
	EXPECT_EQ(ReadFile().size(), full_size - 1);
}

TEST_F(WriteAheadLogTest, RowEntriesAreRefusedWithoutWritingAnything) {
	WriteAheadLog log(*attached, path);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	chunk.SetValue(0, 0, Value::BIGINT(1));
	chunk.SetRowCount(1);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { log.WriteDelete(chunk); }),
	          "Writing rows to the write-ahead log is not supported yet");
	EXPECT_THROW(log.WriteInsert(chunk), NotImplementedException);
	EXPECT_FALSE(FileExists());
}

} // namespace vellum
