#pragma once

#include "vellum/common/file_handle.hpp"
#include "vellum/common/file_open_flags.hpp"
#include "vellum/common/open_file_info.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>
#include <string>

namespace vellum {

class AttachedDatabase;
class ClientContext;
class DatabaseInstance;
class FileOpener;

//! The kind of an open file.
enum class FileType : uint8_t {
	FILE_TYPE_REGULAR = 0,
	FILE_TYPE_DIR = 1,
	FILE_TYPE_FIFO = 2,
	FILE_TYPE_SOCKET = 3,
	FILE_TYPE_LINK = 4,
	FILE_TYPE_BLOCKDEV = 5,
	FILE_TYPE_CHARDEV = 6,
	FILE_TYPE_INVALID = 7
};

//! What `GlobFiles` does when a pattern matches nothing.
enum class FileGlobOptions : uint8_t {
	//! Raise an error.
	DISALLOW_EMPTY = 0,
	//! Return the empty list.
	ALLOW_EMPTY = 1,
	//! Read a pattern without glob characters as a directory and look for files with the
	//! given extension below it; raise an error when there are none.
	FALLBACK_GLOB = 2
};

struct FileGlobInput {
	FileGlobInput(FileGlobOptions behavior) : behavior(behavior) { // NOLINT: converts implicitly
	}
	FileGlobInput(FileGlobOptions behavior, std::string extension_p)
	    : behavior(behavior), extension(std::move(extension_p)) {
	}

	FileGlobOptions behavior;
	//! The extension (without dot) of FALLBACK_GLOB.
	std::string extension;
};

//! The one interface through which the engine touches files: opening paths into handles,
//! transfers, sizes and times, directories, listing and globbing, path utilities, and the
//! registration of sub-systems (which only the virtual file system supports).
//!
//! A file system holds no mutable state and takes no locks; one object serves every thread
//! of a database. Every operation that a file system does not provide raises
//! NotImplementedException naming the file system.
class FileSystem {
public:
	virtual ~FileSystem();

public:
	//! Opens a path. Returns null only where the flags ask for it (NULL_IF_NOT_EXISTS,
	//! NULL_IF_EXISTS).
	virtual unique_ptr<FileHandle> OpenFile(const std::string &path, FileOpenFlags flags,
	                                        optional_ptr<FileOpener> opener = nullptr);
	//! Opens a file with what a listing learned about it, when the file system can use that.
	unique_ptr<FileHandle> OpenFile(const OpenFileInfo &file, FileOpenFlags flags,
	                                optional_ptr<FileOpener> opener = nullptr);

	//! Reads exactly nr_bytes at the location, without moving the file position.
	virtual void Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location);
	//! Writes exactly nr_bytes at the location, without moving the file position.
	virtual void Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location);
	//! Reads at most nr_bytes at the file position; returns the bytes read.
	virtual int64_t Read(FileHandle &handle, void *buffer, int64_t nr_bytes);
	//! Writes nr_bytes at the file position; returns the bytes written.
	virtual int64_t Write(FileHandle &handle, void *buffer, int64_t nr_bytes);
	//! Releases the storage of a byte range; false when nothing was released.
	virtual bool Trim(FileHandle &handle, idx_t offset_bytes, idx_t length_bytes);

	virtual int64_t GetFileSize(FileHandle &handle);
	virtual timestamp_t GetLastModifiedTime(FileHandle &handle);
	//! A tag that changes whenever the file does; empty when the file system has none.
	virtual std::string GetVersionTag(FileHandle &handle);
	virtual FileType GetFileType(FileHandle &handle);
	virtual void Truncate(FileHandle &handle, int64_t new_size);

	virtual bool DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener = nullptr);
	virtual void CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener = nullptr);
	//! Creates the directory and every missing parent.
	virtual void CreateDirectoriesRecursive(const std::string &path, optional_ptr<FileOpener> opener = nullptr);
	virtual void RemoveDirectory(const std::string &directory, optional_ptr<FileOpener> opener = nullptr);
	//! Calls the callback with the name of each entry and whether it is a directory;
	//! returns whether the directory could be listed.
	virtual bool ListFiles(const std::string &directory,
	                       const std::function<void(const std::string &, bool)> &callback,
	                       FileOpener *opener = nullptr);
	//! The same, handing each entry over with what the listing learned about it.
	bool ListFiles(const std::string &directory, const std::function<void(OpenFileInfo &info)> &callback,
	               optional_ptr<FileOpener> opener = nullptr);
	virtual void MoveFile(const std::string &source, const std::string &target,
	                      optional_ptr<FileOpener> opener = nullptr);
	virtual bool FileExists(const std::string &filename, optional_ptr<FileOpener> opener = nullptr);
	virtual bool IsPipe(const std::string &filename, optional_ptr<FileOpener> opener = nullptr);
	virtual void RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener = nullptr);
	//! Removes the file when it exists; returns whether it did.
	virtual bool TryRemoveFile(const std::string &filename, optional_ptr<FileOpener> opener = nullptr);
	virtual void FileSync(FileHandle &handle);

	//! The home directory without an opener: HOME, or empty.
	virtual std::string GetHomeDirectory();
	//! The path with a leading "~" replaced by the home directory, without an opener.
	virtual std::string ExpandPath(const std::string &path);
	//! The separator of the path's file system: "/".
	virtual std::string PathSeparator(const std::string &path);

	//! The files a glob pattern names.
	virtual vector<OpenFileInfo> Glob(const std::string &path, FileOpener *opener = nullptr);

	virtual void RegisterSubSystem(unique_ptr<FileSystem> sub_fs);
	virtual void RegisterSubSystem(FileCompressionType compression_type, unique_ptr<FileSystem> fs);
	virtual void UnregisterSubSystem(const std::string &name);
	virtual unique_ptr<FileSystem> ExtractSubSystem(const std::string &name);
	virtual vector<std::string> ListSubSystems();
	//! Whether a virtual file system should route the path here.
	virtual bool CanHandleFile(const std::string &fpath);

	virtual void Seek(FileHandle &handle, idx_t location);
	virtual void Reset(FileHandle &handle);
	virtual idx_t SeekPosition(FileHandle &handle);
	virtual bool IsManuallySet();
	virtual bool CanSeek();
	virtual bool OnDiskFile(FileHandle &handle);
	//! Wraps a raw handle into a compressing or decompressing one.
	virtual unique_ptr<FileHandle> OpenCompressedFile(QueryContext context, unique_ptr<FileHandle> handle,
	                                                  bool write);

	//! The file system's own name, such as "LocalFileSystem".
	virtual std::string GetName() const = 0;

	virtual void SetDisabledFileSystems(const vector<std::string> &names);
	virtual bool SubSystemIsDisabled(const std::string &name);

	//! Opens a file with what a listing learned about it; for file systems that say so in
	//! SupportsOpenFileExtended.
	virtual unique_ptr<FileHandle> OpenFileExtended(const OpenFileInfo &file, FileOpenFlags flags,
	                                                optional_ptr<FileOpener> opener);
	virtual bool SupportsOpenFileExtended() const;
	//! Lists a directory with what the listing learns about each entry; for file systems
	//! that say so in SupportsListFilesExtended.
	virtual bool ListFilesExtended(const std::string &directory,
	                               const std::function<void(OpenFileInfo &info)> &callback,
	                               optional_ptr<FileOpener> opener);
	virtual bool SupportsListFilesExtended() const;

public:
	//! Whether a listing marked the entry as a directory.
	static bool IsDirectory(const OpenFileInfo &info);
	//! The connection's file system; InternalException when it has none.
	static FileSystem &GetFileSystem(ClientContext &context);
	//! The file system of the database's files.
	static FileSystem &GetFileSystem(DatabaseInstance &db);
	static FileSystem &Get(AttachedDatabase &db);
	//! A new file system over the operating system's files.
	static unique_ptr<FileSystem> CreateLocal();

	// Path utilities. Paths are byte strings compared case-sensitively; the separator is "/".

	//! `path` when `a` is empty, else a, the separator and path; nothing is normalised.
	std::string JoinPath(const std::string &a, const std::string &path);
	std::string ConvertSeparators(const std::string &path);
	//! The last component: lib/example.dll gives example.dll, a/b/ gives b.
	std::string ExtractName(const std::string &path);
	//! The last component up to its first dot: lib/example.dll gives example.
	std::string ExtractBaseName(const std::string &path);
	//! The text after the last dot of the last component; empty without one.
	std::string ExtractExtension(const std::string &path);
	std::string NormalizeAbsolutePath(const std::string &path);
	//! Whether the path starts with the separator or with "file:/".
	bool IsPathAbsolute(const std::string &path);

	//! Whether a path names a remote file that an extension serves; `extension` receives
	//! the extension's name.
	static bool IsRemoteFile(const std::string &path, std::string &extension);
	static bool IsRemoteFile(const std::string &path);
	//! The value of an environment variable, empty when it is not set.
	static std::string GetEnvVariable(const std::string &name);
	//! The "home_directory" setting of the opener when set, else HOME, else empty.
	static std::string GetHomeDirectory(optional_ptr<FileOpener> opener);
	//! The path with a leading "~" replaced by the home directory.
	static std::string ExpandPath(const std::string &path, optional_ptr<FileOpener> opener);
	//! IOException when the working directory cannot be read.
	static std::string GetWorkingDirectory();
	//! Changes the working directory of the whole process; IOException on failure.
	static void SetWorkingDirectory(const std::string &path);
	//! Whether the text contains "*", "?" or "[".
	static bool HasGlob(const std::string &str);
	//! The files a pattern names, with the input's policy for an empty result.
	vector<OpenFileInfo> GlobFiles(const std::string &pattern, ClientContext &context, const FileGlobInput &input);
	//! The physical memory of the machine; empty when the system does not tell.
	static optional_idx GetAvailableMemory();
	//! The free space of the file system that holds the path; empty when unknown.
	static optional_idx GetAvailableDiskSpace(const std::string &path);

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

} // namespace vellum
