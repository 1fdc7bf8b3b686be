#include "vellum/main/opener_file_system.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

void OpenerFileSystem::VerifyNoOpener(optional_ptr<FileOpener> opener) {
	if (opener) {
		throw InternalException("OpenerFileSystem cannot take an opener - the opener is pushed automatically");
	}
}

void OpenerFileSystem::VerifyCanAccessFileInternal(const std::string &path, FileType type) {
	auto opener = GetOpener();
	if (!opener) {
		return;
	}
	auto db = opener->TryGetDatabase();
	if (!db) {
		return;
	}
	auto &config = db->config;
	if (!config.CanAccessFile(path, type)) {
		throw PermissionException("Cannot access %s \"%s\" - file system operations are disabled by configuration",
		                          type == FileType::FILE_TYPE_DIR ? "directory" : "file", path);
	}
}

void OpenerFileSystem::VerifyCanAccessFile(const std::string &path) {
	VerifyCanAccessFileInternal(path, FileType::FILE_TYPE_REGULAR);
}

void OpenerFileSystem::VerifyCanAccessDirectory(const std::string &path) {
	VerifyCanAccessFileInternal(path, FileType::FILE_TYPE_DIR);
}

// Operations on open handles: access was checked when the handle was opened.

void OpenerFileSystem::Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) {
	GetFileSystem().Read(handle, buffer, nr_bytes, location);
}

void OpenerFileSystem::Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) {
	throw InternalException("writing on the OpenerFileSystem is undefined");
}

int64_t OpenerFileSystem::Read(FileHandle &handle, void *buffer, int64_t nr_bytes) {
	return GetFileSystem().Read(handle, buffer, nr_bytes);
}

int64_t OpenerFileSystem::Write(FileHandle &handle, void *buffer, int64_t nr_bytes) {
	return GetFileSystem().Write(handle, buffer, nr_bytes);
}

int64_t OpenerFileSystem::GetFileSize(FileHandle &handle) {
	return GetFileSystem().GetFileSize(handle);
}

timestamp_t OpenerFileSystem::GetLastModifiedTime(FileHandle &handle) {
	return GetFileSystem().GetLastModifiedTime(handle);
}

std::string OpenerFileSystem::GetVersionTag(FileHandle &handle) {
	return GetFileSystem().GetVersionTag(handle);
}

FileType OpenerFileSystem::GetFileType(FileHandle &handle) {
	return GetFileSystem().GetFileType(handle);
}

void OpenerFileSystem::Truncate(FileHandle &handle, int64_t new_size) {
	GetFileSystem().Truncate(handle, new_size);
}

void OpenerFileSystem::FileSync(FileHandle &handle) {
	GetFileSystem().FileSync(handle);
}

// Operations on paths: no opener from the caller, then the access rules, then the wrapped
// file system with this file system's opener.

bool OpenerFileSystem::DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessDirectory(directory);
	return GetFileSystem().DirectoryExists(directory, GetOpener());
}

void OpenerFileSystem::CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessDirectory(directory);
	GetFileSystem().CreateDirectory(directory, GetOpener());
}

void OpenerFileSystem::RemoveDirectory(const std::string &directory, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessDirectory(directory);
	GetFileSystem().RemoveDirectory(directory, GetOpener());
}

void OpenerFileSystem::MoveFile(const std::string &source, const std::string &target, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessFile(source);
	VerifyCanAccessFile(target);
	GetFileSystem().MoveFile(source, target, GetOpener());
}

bool OpenerFileSystem::FileExists(const std::string &filename, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessFile(filename);
	return GetFileSystem().FileExists(filename, GetOpener());
}

bool OpenerFileSystem::IsPipe(const std::string &filename, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	return GetFileSystem().IsPipe(filename, GetOpener());
}

void OpenerFileSystem::RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessFile(filename);
	GetFileSystem().RemoveFile(filename, GetOpener());
}

bool OpenerFileSystem::TryRemoveFile(const std::string &filename, optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessFile(filename);
	return GetFileSystem().TryRemoveFile(filename, GetOpener());
}

vector<OpenFileInfo> OpenerFileSystem::Glob(const std::string &path, FileOpener *opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessFile(path);
	return GetFileSystem().Glob(path, GetOpener().get());
}

unique_ptr<FileHandle> OpenerFileSystem::OpenFileExtended(const OpenFileInfo &file, FileOpenFlags flags,
                                                          optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessFile(file.path);
	return GetFileSystem().OpenFile(file, flags, GetOpener());
}

bool OpenerFileSystem::SupportsOpenFileExtended() const {
	return true;
}

bool OpenerFileSystem::ListFilesExtended(const std::string &directory,
                                         const std::function<void(OpenFileInfo &info)> &callback,
                                         optional_ptr<FileOpener> opener) {
	VerifyNoOpener(opener);
	VerifyCanAccessDirectory(directory);
	return GetFileSystem().ListFiles(directory, callback, GetOpener());
}

bool OpenerFileSystem::SupportsListFilesExtended() const {
	return true;
}

// Path utilities and the registry of sub-systems, which live in the wrapped file system.

std::string OpenerFileSystem::GetHomeDirectory() {
	return FileSystem::GetHomeDirectory(GetOpener());
}

std::string OpenerFileSystem::ExpandPath(const std::string &path) {
	return FileSystem::ExpandPath(path, GetOpener());
}

std::string OpenerFileSystem::PathSeparator(const std::string &path) {
	return GetFileSystem().PathSeparator(path);
}

void OpenerFileSystem::RegisterSubSystem(unique_ptr<FileSystem> sub_fs) {
	GetFileSystem().RegisterSubSystem(std::move(sub_fs));
}

void OpenerFileSystem::RegisterSubSystem(FileCompressionType compression_type, unique_ptr<FileSystem> fs) {
	GetFileSystem().RegisterSubSystem(compression_type, std::move(fs));
}

void OpenerFileSystem::UnregisterSubSystem(const std::string &name) {
	GetFileSystem().UnregisterSubSystem(name);
}

vector<std::string> OpenerFileSystem::ListSubSystems() {
	return GetFileSystem().ListSubSystems();
}

std::string OpenerFileSystem::GetName() const {
	return "OpenerFileSystem - " + GetFileSystem().GetName();
}

void OpenerFileSystem::SetDisabledFileSystems(const vector<std::string> &names) {
	GetFileSystem().SetDisabledFileSystems(names);
}

bool OpenerFileSystem::SubSystemIsDisabled(const std::string &name) {
	return GetFileSystem().SubSystemIsDisabled(name);
}

} // namespace vellum
