#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/storage_info.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class AttachedDatabase;
class BufferedFileWriter;
class FileSystem;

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

//! The write-ahead log of a database file: its path, recorded size and open writer. Only the
//! file handling exists so far; the log entries and their replay come with the transaction log,
//! so an existing log file cannot be replayed yet (NotImplementedException).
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
	void Truncate(idx_t size);
	void Flush();
	//! NotImplementedException: log entries come with the transaction log.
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
