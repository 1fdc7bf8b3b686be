#include "vellum/common/file_handle.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/logging/log_type.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/query_profiler.hpp"

namespace vellum {

FileHandle::FileHandle(FileSystem &file_system, std::string path_p, FileOpenFlags flags)
    : file_system(file_system), path(std::move(path_p)), flags(flags) {
}

FileHandle::~FileHandle() = default;

namespace {

// The bytes are counted as requested, before the transfer, whatever it then moves.
void AccountBytesRead(QueryContext context, idx_t nr_bytes) {
	if (context.Valid()) {
		QueryProfiler::Get(*context.GetClientContext()).AddBytesRead(nr_bytes);
	}
}

void AccountBytesWritten(QueryContext context, idx_t nr_bytes) {
	if (context.Valid()) {
		QueryProfiler::Get(*context.GetClientContext()).AddBytesWritten(nr_bytes);
	}
}

} // namespace

int64_t FileHandle::Read(void *buffer, idx_t nr_bytes) {
	return file_system.Read(*this, buffer, NumericCast<int64_t>(nr_bytes));
}

int64_t FileHandle::Read(QueryContext context, void *buffer, idx_t nr_bytes) {
	AccountBytesRead(context, nr_bytes);
	return file_system.Read(*this, buffer, NumericCast<int64_t>(nr_bytes));
}

void FileHandle::Read(void *buffer, idx_t nr_bytes, idx_t location) {
	file_system.Read(*this, buffer, NumericCast<int64_t>(nr_bytes), location);
}

void FileHandle::Read(QueryContext context, void *buffer, idx_t nr_bytes, idx_t location) {
	AccountBytesRead(context, nr_bytes);
	file_system.Read(*this, buffer, NumericCast<int64_t>(nr_bytes), location);
}

int64_t FileHandle::Write(void *buffer, idx_t nr_bytes) {
	return file_system.Write(*this, buffer, NumericCast<int64_t>(nr_bytes));
}

void FileHandle::Write(QueryContext context, void *buffer, idx_t nr_bytes, idx_t location) {
	AccountBytesWritten(context, nr_bytes);
	file_system.Write(*this, buffer, NumericCast<int64_t>(nr_bytes), location);
}

void FileHandle::Seek(idx_t location) {
	file_system.Seek(*this, location);
}

void FileHandle::Reset() {
	file_system.Reset(*this);
}

idx_t FileHandle::SeekPosition() {
	return file_system.SeekPosition(*this);
}

void FileHandle::Sync() {
	file_system.FileSync(*this);
}

void FileHandle::Truncate(int64_t new_size) {
	file_system.Truncate(*this, new_size);
}

void FileHandle::Trim(idx_t offset_bytes, idx_t length_bytes) {
	file_system.Trim(*this, offset_bytes, length_bytes);
}

idx_t FileHandle::GetFileSize() {
	return NumericCast<idx_t>(file_system.GetFileSize(*this));
}

bool FileHandle::IsPipe() {
	return file_system.IsPipe(path, nullptr);
}

bool FileHandle::OnDiskFile() {
	return file_system.OnDiskFile(*this);
}

bool FileHandle::CanSeek() {
	return file_system.CanSeek();
}

FileType FileHandle::GetType() {
	return file_system.GetFileType(*this);
}

std::string FileHandle::ReadLine() {
	return ReadLine(QueryContext());
}

std::string FileHandle::ReadLine(QueryContext context) {
	std::string result;
	char buffer;
	while (true) {
		auto read = context.Valid() ? Read(context, &buffer, 1) : Read(&buffer, 1);
		if (read == 0 || buffer == '\n') {
			return result;
		}
		if (buffer != '\r') {
			result += buffer;
		}
	}
}

void FileHandle::TryAddLogger(FileOpener &opener) {
	if (flags.DisableLogging()) {
		return;
	}
	auto context = opener.TryGetClientContext();
	if (context && context->logger &&
	    Logger::Get(*context).ShouldLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE)) {
		logger = context->logger;
		return;
	}
	auto database = opener.TryGetDatabase();
	if (database) {
		auto &log_manager = database->GetLogManager();
		auto global_logger = log_manager.GlobalLoggerReference();
		if (global_logger && global_logger->ShouldLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE)) {
			logger = std::move(global_logger);
		}
	}
}

idx_t FileHandle::GetProgress() {
	throw NotImplementedException("GetProgress is not implemented for this file handle");
}

FileCompressionType FileHandle::GetFileCompressionType() {
	return FileCompressionType::UNCOMPRESSED;
}

} // namespace vellum
