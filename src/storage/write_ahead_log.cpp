#include "vellum/storage/write_ahead_log.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"
#include "vellum/main/attached_database.hpp"

namespace vellum {

namespace {

const EnumNameEntry WAL_TYPE_NAMES[] = {
    {0, "INVALID"},
    {1, "CREATE_TABLE"},
    {2, "DROP_TABLE"},
    {3, "CREATE_SCHEMA"},
    {4, "DROP_SCHEMA"},
    {5, "CREATE_VIEW"},
    {6, "DROP_VIEW"},
    {8, "CREATE_SEQUENCE"},
    {9, "DROP_SEQUENCE"},
    {10, "SEQUENCE_VALUE"},
    {11, "CREATE_MACRO"},
    {12, "DROP_MACRO"},
    {13, "CREATE_TYPE"},
    {14, "DROP_TYPE"},
    {20, "ALTER_INFO"},
    {21, "CREATE_TABLE_MACRO"},
    {22, "DROP_TABLE_MACRO"},
    {23, "CREATE_INDEX"},
    {24, "DROP_INDEX"},
    {25, "USE_TABLE"},
    {26, "INSERT_TUPLE"},
    {27, "DELETE_TUPLE"},
    {28, "UPDATE_TUPLE"},
    {29, "ROW_GROUP_DATA"},
    {98, "WAL_VERSION"},
    {99, "CHECKPOINT"},
    {100, "WAL_FLUSH"},
};

} // namespace

template <>
const char *EnumUtil::ToChars<WALType>(WALType value) {
	return EnumNameLookup(WAL_TYPE_NAMES, "WALType", static_cast<uint32_t>(value));
}

template <>
WALType EnumUtil::FromString<WALType>(const char *value) {
	return static_cast<WALType>(EnumValueLookup(WAL_TYPE_NAMES, "WALType", value));
}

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
	if (init_state == WALInitState::NO_WAL) {
		return;
	}
	if (!Initialized()) {
		// the cut happens when the file is opened
		init_state = WALInitState::UNINITIALIZED_REQUIRES_TRUNCATE;
		wal_size = size;
		return;
	}
	writer->Truncate(size);
	wal_size = writer->GetFileSize();
}

} // namespace vellum
