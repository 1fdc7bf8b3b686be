#include "vellum/common/file_system.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/local_file_system.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"

namespace vellum {

// The defaults of the interface: every operation that a file system does not provide
// raises NotImplementedException naming that file system.

FileSystem::~FileSystem() = default;

unique_ptr<FileHandle> FileSystem::OpenFile(const std::string &path, FileOpenFlags flags,
                                            optional_ptr<FileOpener> opener) {
	if (SupportsOpenFileExtended()) {
		return OpenFileExtended(OpenFileInfo(path), flags, opener);
	}
	throw NotImplementedException("%s: OpenFile is not implemented!", GetName());
}

unique_ptr<FileHandle> FileSystem::OpenFile(const OpenFileInfo &file, FileOpenFlags flags,
                                            optional_ptr<FileOpener> opener) {
	if (SupportsOpenFileExtended()) {
		return OpenFileExtended(file, flags, opener);
	}
	return OpenFile(file.path, flags, opener);
}

void FileSystem::Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) {
	throw NotImplementedException("%s: Read (with location) is not implemented!", GetName());
}

void FileSystem::Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) {
	throw NotImplementedException("%s: Write (with location) is not implemented!", GetName());
}

int64_t FileSystem::Read(FileHandle &handle, void *buffer, int64_t nr_bytes) {
	throw NotImplementedException("%s: Read is not implemented!", GetName());
}

int64_t FileSystem::Write(FileHandle &handle, void *buffer, int64_t nr_bytes) {
	throw NotImplementedException("%s: Write is not implemented!", GetName());
}

bool FileSystem::Trim(FileHandle &handle, idx_t offset_bytes, idx_t length_bytes) {
	return false;
}

int64_t FileSystem::GetFileSize(FileHandle &handle) {
	throw NotImplementedException("%s: GetFileSize is not implemented!", GetName());
}

timestamp_t FileSystem::GetLastModifiedTime(FileHandle &handle) {
	throw NotImplementedException("%s: GetLastModifiedTime is not implemented!", GetName());
}

std::string FileSystem::GetVersionTag(FileHandle &handle) {
	return std::string();
}

FileType FileSystem::GetFileType(FileHandle &handle) {
	return FileType::FILE_TYPE_INVALID;
}

void FileSystem::Truncate(FileHandle &handle, int64_t new_size) {
	throw NotImplementedException("%s: Truncate is not implemented!", GetName());
}

bool FileSystem::DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: DirectoryExists is not implemented!", GetName());
}

void FileSystem::CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: CreateDirectory is not implemented!", GetName());
}

void FileSystem::RemoveDirectory(const std::string &directory, optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: RemoveDirectory is not implemented!", GetName());
}

bool FileSystem::ListFiles(const std::string &directory, const std::function<void(const std::string &, bool)> &callback,
                           FileOpener *opener) {
	if (SupportsListFilesExtended()) {
		return ListFilesExtended(
		    directory, [&](OpenFileInfo &info) { callback(info.path, IsDirectory(info)); }, opener);
	}
	throw NotImplementedException("%s: ListFiles is not implemented!", GetName());
}

bool FileSystem::ListFiles(const std::string &directory, const std::function<void(OpenFileInfo &info)> &callback,
                           optional_ptr<FileOpener> opener) {
	if (SupportsListFilesExtended()) {
		return ListFilesExtended(directory, callback, opener);
	}
	return ListFiles(
	    directory,
	    [&](const std::string &name, bool is_directory) {
		    OpenFileInfo info(name);
		    if (is_directory) {
			    info.extended_info = make_shared_ptr<ExtendedOpenFileInfo>();
			    info.extended_info->options["type"] = Value("directory");
		    }
		    callback(info);
	    },
	    opener.get());
}

void FileSystem::MoveFile(const std::string &source, const std::string &target, optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: MoveFile is not implemented!", GetName());
}

bool FileSystem::FileExists(const std::string &filename, optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: FileExists is not implemented!", GetName());
}

bool FileSystem::IsPipe(const std::string &filename, optional_ptr<FileOpener> opener) {
	return false;
}

void FileSystem::RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: RemoveFile is not implemented!", GetName());
}

bool FileSystem::TryRemoveFile(const std::string &filename, optional_ptr<FileOpener> opener) {
	if (FileExists(filename, opener)) {
		RemoveFile(filename, opener);
		return true;
	}
	return false;
}

void FileSystem::FileSync(FileHandle &handle) {
	throw NotImplementedException("%s: FileSync is not implemented!", GetName());
}

std::string FileSystem::GetHomeDirectory() {
	return GetHomeDirectory(nullptr);
}

std::string FileSystem::ExpandPath(const std::string &path) {
	return ExpandPath(path, nullptr);
}

vector<OpenFileInfo> FileSystem::Glob(const std::string &path, FileOpener *opener) {
	throw NotImplementedException("%s: Glob is not implemented!", GetName());
}

void FileSystem::RegisterSubSystem(unique_ptr<FileSystem> sub_fs) {
	throw NotImplementedException("%s: Can't register a sub system on a non-virtual file system", GetName());
}

void FileSystem::RegisterSubSystem(FileCompressionType compression_type, unique_ptr<FileSystem> fs) {
	throw NotImplementedException("%s: Can't register a sub system on a non-virtual file system", GetName());
}

void FileSystem::UnregisterSubSystem(const std::string &name) {
	throw NotImplementedException("%s: Can't unregister a sub system on a non-virtual file system", GetName());
}

unique_ptr<FileSystem> FileSystem::ExtractSubSystem(const std::string &name) {
	throw NotImplementedException("%s: Can't extract a sub system on a non-virtual file system", GetName());
}

vector<std::string> FileSystem::ListSubSystems() {
	throw NotImplementedException("%s: Can't list sub systems on a non-virtual file system", GetName());
}

bool FileSystem::CanHandleFile(const std::string &fpath) {
	throw NotImplementedException("%s: CanHandleFile is not implemented!", GetName());
}

void FileSystem::Seek(FileHandle &handle, idx_t location) {
	throw NotImplementedException("%s: Seek is not implemented!", GetName());
}

void FileSystem::Reset(FileHandle &handle) {
	handle.Seek(0);
}

idx_t FileSystem::SeekPosition(FileHandle &handle) {
	throw NotImplementedException("%s: SeekPosition is not implemented!", GetName());
}

bool FileSystem::IsManuallySet() {
	return false;
}

bool FileSystem::CanSeek() {
	throw NotImplementedException("%s: CanSeek is not implemented!", GetName());
}

bool FileSystem::OnDiskFile(FileHandle &handle) {
	throw NotImplementedException("%s: OnDiskFile is not implemented!", GetName());
}

unique_ptr<FileHandle> FileSystem::OpenCompressedFile(QueryContext context, unique_ptr<FileHandle> handle,
                                                      bool write) {
	throw NotImplementedException("%s: OpenCompressedFile is not implemented!", GetName());
}

void FileSystem::SetDisabledFileSystems(const vector<std::string> &names) {
	throw NotImplementedException("%s: Can't disable file systems on a non-virtual file system", GetName());
}

bool FileSystem::SubSystemIsDisabled(const std::string &name) {
	throw NotImplementedException("%s: Non-virtual file system does not have subsystems", GetName());
}

unique_ptr<FileHandle> FileSystem::OpenFileExtended(const OpenFileInfo &file, FileOpenFlags flags,
                                                    optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: OpenFileExtended is not implemented!", GetName());
}

bool FileSystem::SupportsOpenFileExtended() const {
	return false;
}

bool FileSystem::ListFilesExtended(const std::string &directory,
                                   const std::function<void(OpenFileInfo &info)> &callback,
                                   optional_ptr<FileOpener> opener) {
	throw NotImplementedException("%s: ListFilesExtended is not implemented!", GetName());
}

bool FileSystem::SupportsListFilesExtended() const {
	return false;
}

bool FileSystem::IsDirectory(const OpenFileInfo &info) {
	if (!info.extended_info) {
		return false;
	}
	auto &options = info.extended_info->options;
	auto entry = options.find("type");
	if (entry == options.end()) {
		return false;
	}
	auto &type = entry->second;
	return !type.IsNull() && type.type().id() == LogicalTypeId::VARCHAR && StringValue::Get(type) == "directory";
}

FileSystem &FileSystem::GetFileSystem(ClientContext &context) {
	return *ClientData::Get(context).client_file_system;
}

FileSystem &FileSystem::GetFileSystem(DatabaseInstance &db) {
	return db.GetFileSystem();
}

FileSystem &FileSystem::Get(AttachedDatabase &db) {
	return db.GetDatabase().GetFileSystem();
}

unique_ptr<FileSystem> FileSystem::CreateLocal() {
	return make_uniq<LocalFileSystem>();
}

} // namespace vellum
