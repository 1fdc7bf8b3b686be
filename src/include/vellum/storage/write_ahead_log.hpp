#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_info.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class AttachedDatabase;
class BufferedFileWriter;
class CatalogEntry;
class DataChunk;
class FileSystem;
class SchemaCatalogEntry;
class TableCatalogEntry;
struct PersistentCollectionData;
struct SequenceValue;

//! The kind of a log entry (values as stored).
enum class WALType : uint8_t {
	INVALID = 0,
	CREATE_TABLE = 1,
	DROP_TABLE = 2,
	CREATE_SCHEMA = 3,
	DROP_SCHEMA = 4,
	CREATE_VIEW = 5,
	DROP_VIEW = 6,
	CREATE_SEQUENCE = 8,
	DROP_SEQUENCE = 9,
	SEQUENCE_VALUE = 10,
	CREATE_MACRO = 11,
	DROP_MACRO = 12,
	CREATE_TYPE = 13,
	DROP_TYPE = 14,
	ALTER_INFO = 20,
	CREATE_TABLE_MACRO = 21,
	DROP_TABLE_MACRO = 22,
	CREATE_INDEX = 23,
	DROP_INDEX = 24,
	USE_TABLE = 25,
	INSERT_TUPLE = 26,
	DELETE_TUPLE = 27,
	UPDATE_TUPLE = 28,
	ROW_GROUP_DATA = 29,
	WAL_VERSION = 98,
	CHECKPOINT = 99,
	WAL_FLUSH = 100
};

} // namespace vellum

#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<WALType>(WALType value);
template <>
WALType EnumUtil::FromString<WALType>(const char *value);

//! The state of a write-ahead log file.
enum class WALInitState : uint8_t {
	//! No log file exists.
	NO_WAL = 0,
	//! A log file exists and is opened when first written.
	UNINITIALIZED = 1,
	//! As UNINITIALIZED, but the file is first cut back to the recorded size.
	UNINITIALIZED_REQUIRES_TRUNCATE = 2,
	//! The file is open for appending.
	INITIALIZED = 3
};

//! The write-ahead log of a database file: its path, recorded size and open writer. The file
//! opens on the first entry, which an empty file precedes with the version entry; every entry is
//! one record of its payload size, the payload's checksum and the serialized payload. Entries are
//! written by one committing transaction or by the checkpoint at a time (the transaction
//! manager's log lock, the checkpoint lock), so only the opening takes `wal_lock`. Replay of an
//! existing log file is not built yet (NotImplementedException).
class WriteAheadLog {
public:
	WriteAheadLog(AttachedDatabase &database, const std::string &wal_path, idx_t wal_size = 0,
	              WALInitState init_state = WALInitState::NO_WAL);
	~WriteAheadLog();

	//! An empty log object when the file does not exist; NotImplementedException for an
	//! existing log file, whose entries cannot be replayed yet.
	static unique_ptr<WriteAheadLog> Replay(FileSystem &fs, AttachedDatabase &database, const std::string &wal_path);

	bool Initialized() const {
		return init_state == WALInitState::INITIALIZED;
	}
	//! The open writer, opening (and creating) the file on first use.
	BufferedFileWriter &Initialize();
	//! Removes the log file and forgets it.
	void Delete();
	idx_t GetWALSize() const {
		return wal_size;
	}
	idx_t GetTotalWritten() const;
	//! Cuts the log back to size bytes: at once when the file is open, else when it opens.
	void Truncate(idx_t size);
	//! Ends a commit: a WAL_FLUSH entry, then a sync; nothing when nothing was written.
	void Flush();
	//! Writes the version entry when the file is empty.
	void WriteHeader();

	// ---- entries ----

	void WriteCreateTable(const TableCatalogEntry &entry);
	//! The drop entries of every kind: the schema that held the entry and its name.
	void WriteDropEntry(WALType type, const std::string &schema, const std::string &name);
	void WriteCreateSchema(const SchemaCatalogEntry &entry);
	void WriteDropSchema(const SchemaCatalogEntry &entry);
	//! The creation record of a catalog entry (views, sequences, macros, types).
	void WriteCreateEntry(WALType type, const char *tag, const CatalogEntry &entry);
	void WriteSequenceValue(const std::string &schema, const std::string &name, uint64_t usage_count,
	                        int64_t counter);
	//! Selects the table of the data entries that follow.
	void WriteSetTable(const std::string &schema, const std::string &table);
	void WriteInsert(DataChunk &chunk);
	//! Requires: one BIGINT column of row ids.
	void WriteDelete(DataChunk &chunk);
	//! The chunk holds the new values of the column followed by a BIGINT column of row ids.
	void WriteUpdate(DataChunk &chunk, const vector<column_t> &column_path);
	void WriteRowGroupData(const PersistentCollectionData &data);
	void WriteCheckpoint(MetaBlockPointer meta_block);
	const std::string &GetPath() const {
		return wal_path;
	}

private:
	AttachedDatabase &database;
	std::mutex wal_lock;
	unique_ptr<BufferedFileWriter> writer;
	std::string wal_path;
	std::atomic<idx_t> wal_size;
	std::atomic<WALInitState> init_state;
};

} // namespace vellum
