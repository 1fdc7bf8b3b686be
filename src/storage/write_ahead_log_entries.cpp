#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/checksum.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/storage/single_file_block_manager.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/write_ahead_log.hpp"

namespace vellum {

// The entries of the log: each is serialized into memory first, so that its size and checksum
// can precede it in the file.

namespace {

SerializationOptions LogSerializationOptions(AttachedDatabase &db) {
	SerializationOptions options;
	if (db.HasStorageManager() && !db.GetStorageManager().InMemory()) {
		options.compatibility = SerializationCompatibility::FromIndex(db.GetStorageManager().GetStorageVersion().GetIndex());
	}
	return options;
}

bool CatalogIsEncrypted(AttachedDatabase &db) {
	auto &catalog = db.GetCatalog();
	return catalog.IsVellCatalog() && catalog.Cast<VellCatalog>().GetIsEncrypted();
}

//! Serializes one entry into memory and writes it as one framed record.
class LogEntryWriter {
public:
	LogEntryWriter(WriteAheadLog &log, AttachedDatabase &db, WALType type)
	    : log(log), db(db), stream(Allocator::Get(db), 512), serializer(stream, LogSerializationOptions(db)) {
		if (CatalogIsEncrypted(db)) {
			throw NotImplementedException("Writing the write-ahead log of an encrypted database is not supported yet");
		}
		log.Initialize();
		log.WriteHeader();
		serializer.OnObjectBegin();
		serializer.WriteProperty(100, "wal_type", type);
	}

	BinarySerializer &Serializer() {
		return serializer;
	}

	void Finish() {
		serializer.OnObjectEnd();
		auto &writer = log.Initialize();
		auto size = uint64_t(stream.GetPosition());
		auto checksum = uint64_t(Checksum(stream.GetData(), size));
		writer.Write<uint64_t>(size);
		writer.Write<uint64_t>(checksum);
		writer.WriteData(stream.GetData(), size);
		stream.Rewind();
	}

private:
	WriteAheadLog &log;
	AttachedDatabase &db;
	MemoryStream stream;
	BinarySerializer serializer;
};

//! Row entries carry data chunks, whose serialized form the vectors do not have yet. Refused
//! before anything is written, so that the log holds no partial entry.
[[noreturn]] void ThrowNoChunkSerialization() {
	throw NotImplementedException("Writing rows to the write-ahead log is not supported yet");
}

} // namespace

void WriteAheadLog::WriteHeader() {
	auto &file = Initialize();
	if (file.GetFileSize() != 0) {
		return;
	}
	BinarySerializer serializer(file);
	serializer.OnObjectBegin();
	serializer.WriteProperty(100, "wal_type", WALType::WAL_VERSION);
	serializer.WriteProperty(101, "version", idx_t(CatalogIsEncrypted(database) ? 3 : 2));
	if (database.HasStorageManager() && !database.GetStorageManager().InMemory()) {
		auto block_manager = dynamic_cast<SingleFileBlockManager *>(&database.GetStorageManager().GetBlockManager());
		if (block_manager && block_manager->GetVersionNumber() > 66) {
			// binds the log to this database file and to its current checkpoint
			auto identifier = block_manager->GetDBIdentifier();
			serializer.WriteListProperty(102, "db_identifier", MainHeader::DB_IDENTIFIER_LEN,
			                             [&](Serializer::List &list, idx_t i) { list.WriteElement(identifier[i]); });
			serializer.WriteProperty(103, "checkpoint_iteration", idx_t(block_manager->GetIterationCount()));
		}
	}
	serializer.OnObjectEnd();
}

void WriteAheadLog::WriteCreateTable(const TableCatalogEntry &entry) {
	WriteCreateEntry(WALType::CREATE_TABLE, "table", entry);
}

void WriteAheadLog::WriteCreateEntry(WALType type, const char *tag, const CatalogEntry &entry) {
	LogEntryWriter writer(*this, database, type);
	auto &serializer = writer.Serializer();
	serializer.OnPropertyBegin(101, tag);
	serializer.OnNullableBegin(true);
	serializer.OnObjectBegin();
	entry.Serialize(serializer);
	serializer.OnObjectEnd();
	serializer.OnNullableEnd();
	serializer.OnPropertyEnd();
	writer.Finish();
}

void WriteAheadLog::WriteDropEntry(WALType type, const std::string &schema, const std::string &name) {
	LogEntryWriter writer(*this, database, type);
	writer.Serializer().WriteProperty(101, "schema", schema);
	writer.Serializer().WriteProperty(102, "name", name);
	writer.Finish();
}

void WriteAheadLog::WriteCreateSchema(const SchemaCatalogEntry &entry) {
	LogEntryWriter writer(*this, database, WALType::CREATE_SCHEMA);
	writer.Serializer().WriteProperty(101, "schema", entry.name);
	writer.Finish();
}

void WriteAheadLog::WriteDropSchema(const SchemaCatalogEntry &entry) {
	LogEntryWriter writer(*this, database, WALType::DROP_SCHEMA);
	writer.Serializer().WriteProperty(101, "schema", entry.name);
	writer.Finish();
}

void WriteAheadLog::WriteSequenceValue(const std::string &schema, const std::string &name, uint64_t usage_count,
                                       int64_t counter) {
	LogEntryWriter writer(*this, database, WALType::SEQUENCE_VALUE);
	auto &serializer = writer.Serializer();
	serializer.WriteProperty(101, "schema", schema);
	serializer.WriteProperty(102, "name", name);
	serializer.WriteProperty(103, "usage_count", usage_count);
	serializer.WriteProperty(104, "counter", counter);
	writer.Finish();
}

void WriteAheadLog::WriteSetTable(const std::string &schema, const std::string &table) {
	LogEntryWriter writer(*this, database, WALType::USE_TABLE);
	writer.Serializer().WriteProperty(101, "schema", schema);
	writer.Serializer().WriteProperty(102, "table", table);
	writer.Finish();
}

void WriteAheadLog::WriteInsert(DataChunk &chunk) {
	chunk.Verify();
	ThrowNoChunkSerialization();
}

void WriteAheadLog::WriteDelete(DataChunk &chunk) {
	chunk.Verify();
	if (chunk.ColumnCount() != 1 || chunk.columns[0].GetType().id() != LogicalTypeId::BIGINT) {
		throw InternalException("A logged delete takes one BIGINT column of row ids");
	}
	ThrowNoChunkSerialization();
}

void WriteAheadLog::WriteUpdate(DataChunk &chunk, const vector<column_t> &column_path) {
	chunk.Verify();
	if (column_path.empty()) {
		throw InternalException("A logged update names no column");
	}
	ThrowNoChunkSerialization();
}

void WriteAheadLog::WriteRowGroupData(const PersistentCollectionData &data) {
	LogEntryWriter writer(*this, database, WALType::ROW_GROUP_DATA);
	writer.Serializer().WriteProperty(101, "row_group_data", data);
	writer.Finish();
}

void WriteAheadLog::WriteCheckpoint(MetaBlockPointer meta_block) {
	LogEntryWriter writer(*this, database, WALType::CHECKPOINT);
	writer.Serializer().WriteProperty(101, "meta_block", meta_block);
	writer.Finish();
}

void WriteAheadLog::Flush() {
	if (!writer) {
		return;
	}
	{
		LogEntryWriter entry(*this, database, WALType::WAL_FLUSH);
		entry.Finish();
	}
	writer->Sync();
	wal_size = writer->GetFileSize();
}

} // namespace vellum
