#pragma once

#include "vellum/common/file_system.hpp"

namespace vellum {

//! The file system over the operating system's own files, reached through POSIX.
//!
//! Every path operation first turns "file:" URLs into local paths (NormalizeLocalPath);
//! OpenFile and IsPrivateFile also expand a leading "~". Files opened with a lock type
//! hold an advisory record lock, which keeps two processes from writing one database.
//! Stateless: any number of threads may use one object.
class LocalFileSystem : public FileSystem {
public:
	using FileSystem::ExpandPath;
	using FileSystem::GetHomeDirectory;
	using FileSystem::ListFiles;
	using FileSystem::OpenFile;

	unique_ptr<FileHandle> OpenFile(const std::string &path, FileOpenFlags flags,
	                                optional_ptr<FileOpener> opener = nullptr) override;

	void Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) override;
	void Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) override;
	int64_t Read(FileHandle &handle, void *buffer, int64_t nr_bytes) override;
	int64_t Write(FileHandle &handle, void *buffer, int64_t nr_bytes) override;
	//! Punches a hole into the range; the file keeps its size and reads zeros there.
	bool Trim(FileHandle &handle, idx_t offset_bytes, idx_t length_bytes) override;

	int64_t GetFileSize(FileHandle &handle) override;
	timestamp_t GetLastModifiedTime(FileHandle &handle) override;
	//! 32 raw bytes: device, inode, size and modification time, each 8 bytes little-endian.
	std::string GetVersionTag(FileHandle &handle) override;
	FileType GetFileType(FileHandle &handle) override;
	void Truncate(FileHandle &handle, int64_t new_size) override;

	bool DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener = nullptr) override;
	//! Creates one directory (0755 before the umask); an existing directory is accepted.
	void CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener = nullptr) override;
	//! Removes the directory and everything below it; failures are not reported.
	void RemoveDirectory(const std::string &directory, optional_ptr<FileOpener> opener = nullptr) override;
	//! The entries of a directory, "." and ".." left out; false when it cannot be opened.
	bool ListFiles(const std::string &directory, const std::function<void(const std::string &, bool)> &callback,
	               FileOpener *opener = nullptr) override;
	//! Renames atomically within one file system; an existing target is replaced.
	void MoveFile(const std::string &source, const std::string &target,
	              optional_ptr<FileOpener> opener = nullptr) override;
	//! Whether the path names a regular file (following symbolic links).
	bool FileExists(const std::string &filename, optional_ptr<FileOpener> opener = nullptr) override;
	//! Removes a file or an empty directory.
	void RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener = nullptr) override;
	//! FatalException when the device reports an input/output error.
	void FileSync(FileHandle &handle) override;

	bool CanHandleFile(const std::string &fpath) override;
	void Seek(FileHandle &handle, idx_t location) override;
	idx_t SeekPosition(FileHandle &handle) override;
	bool CanSeek() override;
	bool OnDiskFile(FileHandle &handle) override;
	//! Lists the entries of a directory (never "." and ".."), in the order the operating system
	//! gives them, each with its type, size and modification time; entries that are neither
	//! files nor directories (FIFOs, broken links) are left out. False when the directory
	//! cannot be opened.
	bool ListFilesExtended(const std::string &directory, const std::function<void(OpenFileInfo &info)> &callback,
	                       optional_ptr<FileOpener> opener) override;
	bool SupportsListFilesExtended() const override {
		return true;
	}
	//! The files a pattern names: "*", "?" and "[...]" match within one path segment and "**"
	//! spans any number of directories; a final glob segment never matches a directory.
	//! Results are in listing order, unsorted. A pattern that finds nothing is tried once more
	//! as a literal file name. IOException "Cannot use multiple '**' in one path".
	vector<OpenFileInfo> Glob(const std::string &path, FileOpener *opener = nullptr) override;
	//! The path itself when it is a file or a pipe; for a relative path also every directory of
	//! the `file_search_path` setting that holds it. Empty when nothing matches.
	vector<OpenFileInfo> FetchFileWithoutGlob(const std::string &path, FileOpener *opener, bool absolute);

	std::string GetName() const override {
		return "LocalFileSystem";
	}

	void SetFilePointer(FileHandle &handle, idx_t location);
	idx_t GetFilePointer(FileHandle &handle);

	//! Whether the file grants no permission to its group and others (checked without
	//! following a final symbolic link). IOException when the file cannot be examined.
	static bool IsPrivateFile(const std::string &path, FileOpener *opener);
	//! The local path of a "file:" URL, as a pointer into the same text; other paths whole.
	static const char *NormalizeLocalPath(const std::string &path);
	static std::string GetLastErrorAsString();
};

//! A file of the operating system, opened by the local file system.
class UnixFileHandle : public FileHandle {
public:
	UnixFileHandle(FileSystem &file_system, std::string path, int fd, FileOpenFlags flags);
	~UnixFileHandle() override;

	//! Closes the descriptor, releasing its lock; a second call does nothing.
	void Close() override;

	//! The descriptor; -1 once closed.
	int fd;
	//! Bytes moved by sequential transfers since opening; only reported in log entries.
	idx_t position;
};

} // namespace vellum
