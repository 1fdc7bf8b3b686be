#pragma once

#include "vellum/common/file_system.hpp"

namespace vellum {

//! A file system that wraps the database's configured file system: it passes its owner's file
//! opener along with every call and first tests each path against the database's file access
//! rules (DBConfig::CanAccessFile), so that a configuration that restricts external access
//! applies to everything that goes through it. Holds no state and takes no lock.
class OpenerFileSystem : public FileSystem {
public:
	//! The wrapped file system, looked up on every call.
	virtual FileSystem &GetFileSystem() const = 0;
	virtual optional_ptr<FileOpener> GetOpener() const = 0;

	//! InternalException when the caller passed an opener: it is pushed automatically.
	void VerifyNoOpener(optional_ptr<FileOpener> opener);
	//! PermissionException "Cannot access file ..." when the rules refuse the path.
	void VerifyCanAccessFile(const std::string &path);
	//! PermissionException "Cannot access directory ..." when the rules refuse the path.
	void VerifyCanAccessDirectory(const std::string &path);

	void Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) override;
	//! Always InternalException: writes at a location go through the handle's own file system.
	void Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) override;
	int64_t Read(FileHandle &handle, void *buffer, int64_t nr_bytes) override;
	int64_t Write(FileHandle &handle, void *buffer, int64_t nr_bytes) override;
	int64_t GetFileSize(FileHandle &handle) override;
	timestamp_t GetLastModifiedTime(FileHandle &handle) override;
	std::string GetVersionTag(FileHandle &handle) override;
	FileType GetFileType(FileHandle &handle) override;
	void Truncate(FileHandle &handle, int64_t new_size) override;
	void FileSync(FileHandle &handle) override;

	bool DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener = nullptr) override;
	void CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener = nullptr) override;
	void RemoveDirectory(const std::string &directory, optional_ptr<FileOpener> opener = nullptr) override;
	void MoveFile(const std::string &source, const std::string &target,
	              optional_ptr<FileOpener> opener = nullptr) override;
	bool FileExists(const std::string &filename, optional_ptr<FileOpener> opener = nullptr) override;
	bool IsPipe(const std::string &filename, optional_ptr<FileOpener> opener = nullptr) override;
	void RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener = nullptr) override;
	bool TryRemoveFile(const std::string &filename, optional_ptr<FileOpener> opener = nullptr) override;

	std::string GetHomeDirectory() override;
	std::string ExpandPath(const std::string &path) override;
	std::string PathSeparator(const std::string &path) override;
	vector<OpenFileInfo> Glob(const std::string &path, FileOpener *opener = nullptr) override;

	void RegisterSubSystem(unique_ptr<FileSystem> sub_fs) override;
	void RegisterSubSystem(FileCompressionType compression_type, unique_ptr<FileSystem> fs) override;
	void UnregisterSubSystem(const std::string &name) override;
	vector<std::string> ListSubSystems() override;
	//! "OpenerFileSystem - " followed by the wrapped file system's name.
	std::string GetName() const override;
	void SetDisabledFileSystems(const vector<std::string> &names) override;
	bool SubSystemIsDisabled(const std::string &name) override;

	unique_ptr<FileHandle> OpenFileExtended(const OpenFileInfo &file, FileOpenFlags flags,
	                                        optional_ptr<FileOpener> opener) override;
	bool SupportsOpenFileExtended() const override;
	bool ListFilesExtended(const std::string &directory, const std::function<void(OpenFileInfo &info)> &callback,
	                       optional_ptr<FileOpener> opener) override;
	bool SupportsListFilesExtended() const override;

private:
	void VerifyCanAccessFileInternal(const std::string &path, FileType type);
};

} // namespace vellum
