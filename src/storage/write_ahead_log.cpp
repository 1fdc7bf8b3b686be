#include "vellum/storage/write_ahead_log.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"
#include "vellum/main/attached_database.hpp"

namespace vellum {

WriteAheadLog::WriteAheadLog(AttachedDatabase &database_p, const std::string &wal_path_p, idx_t wal_size_p,
                             WALInitState init_state_p)
    : database(database_p), wal_path(wal_path_p), wal_size(wal_size_p), init_state(init_state_p) {
}

WriteAheadLog::~WriteAheadLog() = default;

unique_ptr<WriteAheadLog> WriteAheadLog::Replay(FileSystem &fs, AttachedDatabase &database,
                                                const std::string &wal_path) {
	if (!fs.FileExists(wal_path)) {
		return make_uniq<WriteAheadLog>(database, wal_path);
	}
	throw NotImplementedException("Cannot open database with the write-ahead log \"%s\": replaying the log is not "
	                              "supported yet",
	                              wal_path);
}

BufferedFileWriter &WriteAheadLog::Initialize() {
	if (Initialized()) {
		return *writer;
	}
	std::lock_guard<std::mutex> guard(wal_lock);
	if (!writer) {
		auto &fs = FileSystem::Get(database);
		writer = make_uniq<BufferedFileWriter>(
		    fs, wal_path,
		    FileOpenFlags(FileOpenFlags::FILE_FLAGS_WRITE | FileOpenFlags::FILE_FLAGS_FILE_CREATE |
		                  FileOpenFlags::FILE_FLAGS_APPEND | FileOpenFlags::FILE_FLAGS_MULTI_CLIENT_ACCESS));
		if (init_state == WALInitState::UNINITIALIZED_REQUIRES_TRUNCATE) {
			writer->Truncate(wal_size);
		}
		wal_size = writer->GetFileSize();
		init_state = WALInitState::INITIALIZED;
	}
	return *writer;
}

void WriteAheadLog::Delete() {
	if (init_state == WALInitState::NO_WAL) {
		return;
	}
	writer.reset();
	FileSystem::Get(database).TryRemoveFile(wal_path);
	init_state = WALInitState::NO_WAL;
	wal_size = 0;
}

idx_t WriteAheadLog::GetTotalWritten() const {
	return writer ? writer->GetTotalWritten() : 0;
}

void WriteAheadLog::Truncate(idx_t size) {
	if (!writer) {
		return;
	}
	writer->Truncate(size);
	wal_size = writer->GetFileSize();
}

void WriteAheadLog::Flush() {
	if (!writer) {
		return;
	}
	writer->Sync();
	wal_size = writer->GetFileSize();
}

void WriteAheadLog::WriteCheckpoint(MetaBlockPointer meta_block) {
	throw NotImplementedException("Writing checkpoint entries to the write-ahead log is not supported yet");
}

} // namespace vellum
