#include "vellum/common/local_file_system.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/logging/log_type.hpp"
#include "vellum/logging/logger.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellum {

// Opening local files, with their advisory locks. The transfers and the path operations
// are in local_file_operations.cpp.

namespace {

const char *const CONCURRENCY_GUIDE_ADDRESS = "https://vellum.dev/docs/connect/concurrency";

std::unordered_map<std::string, std::string> ErrnoInfo(int error_number) {
	return {{"errno", std::to_string(error_number)}};
}

//! The first line of a small file of the process file system; empty when it cannot be read.
std::string ReadFirstLine(LocalFileSystem &fs, const std::string &path) {
	try {
		auto handle = fs.OpenFile(path, FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_DISABLE_LOGGING);
		if (!handle) {
			return std::string();
		}
		return handle->ReadLine();
	} catch (std::exception &) {
		return std::string();
	}
}

//! "name (PID n) by user u" for the process that holds a conflicting lock, as far as the
//! system tells; every failure just leaves a part out.
std::string DescribeLockOwner(LocalFileSystem &fs, pid_t pid) {
	auto pid_text = std::to_string(pid);
	std::string process_name;

	auto command_line = ReadFirstLine(fs, "/proc/" + pid_text + "/cmdline");
	auto program = command_line.substr(0, command_line.find('\0'));
	auto last_separator = program.rfind('/');
	process_name = last_separator == std::string::npos ? program : program.substr(last_separator + 1);

	char executable[4096];
	auto executable_length = readlink(("/proc/" + pid_text + "/exe").c_str(), executable, sizeof(executable));
	// a target that fills the whole buffer may have been cut off, so it is not used
	if (executable_length > 0 && static_cast<size_t>(executable_length) < sizeof(executable)) {
		process_name = std::string(executable, static_cast<size_t>(executable_length));
	}

	std::string owner;
	auto login_uid_text = ReadFirstLine(fs, "/proc/" + pid_text + "/loginuid");
	errno = 0;
	char *end = nullptr;
	auto login_uid = strtoll(login_uid_text.c_str(), &end, 10);
	// the unset login uid (4294967295) lies outside the signed 32-bit range and names nobody
	if (!login_uid_text.empty() && end && *end == '\0' && errno == 0 && login_uid >= INT32_MIN &&
	    login_uid <= INT32_MAX) {
		struct passwd password_entry;
		struct passwd *found = nullptr;
		char buffer[4096];
		if (getpwuid_r(static_cast<uid_t>(login_uid), &password_entry, buffer, sizeof(buffer), &found) == 0 &&
		    found) {
			owner = found->pw_name;
		}
	}

	std::string process_part =
	    process_name.empty() ? "PID " + pid_text : process_name + " (PID " + pid_text + ")";
	std::string owner_part = owner.empty() ? std::string() : " by user " + owner;
	return process_part + owner_part;
}

//! Takes the advisory lock of an open; on failure closes the descriptor and raises an
//! IOException that explains who holds the lock.
void LockFile(LocalFileSystem &fs, int fd, FileLockType lock_type, const std::string &path) {
	struct stat status;
	if (fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
		// pipes and sockets cannot be locked and need no lock
		return;
	}
	struct flock lock {};
	lock.l_type = lock_type == FileLockType::READ_LOCK ? F_RDLCK : F_WRLCK;
	lock.l_whence = SEEK_SET;
	lock.l_start = 0;
	lock.l_len = 0;
	if (fcntl(fd, F_SETLK, &lock) != -1) {
		return;
	}
	int lock_error = errno;
	std::string message;
	if (lock_error == EOPNOTSUPP) {
		if (lock_type == FileLockType::READ_LOCK) {
			// a file system without locks can still be read
			errno = 0;
			return;
		}
		message = "File locks are not supported for this file system, cannot open the file in read-write mode. Try "
		          "opening the file in read-only mode";
	} else {
		struct flock conflicting = lock;
		conflicting.l_pid = 0;
		if (fcntl(fd, F_GETLK, &conflicting) == -1) {
			message = strerror(errno);
		} else if (conflicting.l_pid == getpid()) {
			message = "Lock is already held in current process, likely another Vellum instance";
		} else {
			message = "Conflicting lock is held in " + DescribeLockOwner(fs, conflicting.l_pid);
		}
		if (lock_type == FileLockType::WRITE_LOCK) {
			struct flock read_lock = lock;
			read_lock.l_type = F_RDLCK;
			if (fcntl(fd, F_SETLK, &read_lock) != -1) {
				message += ". However, you would be able to open this database in read-only mode, e.g. by using "
				           "the -readonly parameter in the CLI";
			}
		}
	}
	if (close(fd) != 0) {
		message += ". Also, failed closing file";
	}
	message += ". See also ";
	message += CONCURRENCY_GUIDE_ADDRESS;
	throw IOException("Could not set lock on file \"%s\": %s", ErrnoInfo(lock_error), path, message);
}

int OperatingSystemOpenFlags(FileOpenFlags flags) {
	int open_flags;
	bool readable = flags.OpenForReading();
	bool writable = flags.OpenForWriting();
	if (readable && !writable) {
		open_flags = O_RDONLY;
	} else if (writable && !readable) {
		open_flags = O_WRONLY | O_CLOEXEC;
	} else if (readable && writable) {
		open_flags = O_RDWR | O_CLOEXEC;
	} else {
		throw InternalException("READ, WRITE or both should be specified when opening a file");
	}
	if (writable) {
		if (flags.CreateFileIfNotExists()) {
			open_flags |= O_CREAT;
		} else if (flags.OverwriteExistingFile()) {
			open_flags |= O_CREAT | O_TRUNC;
		}
		if (flags.OpenForAppending()) {
			open_flags |= O_APPEND;
		}
	}
	if (flags.DirectIO()) {
		open_flags |= O_DIRECT;
	}
	if (flags.ExclusiveCreate() || flags.CreatePrivateFile()) {
		open_flags |= O_EXCL;
	}
	return open_flags;
}

} // namespace

unique_ptr<FileHandle> LocalFileSystem::OpenFile(const std::string &path_p, FileOpenFlags flags,
                                                 optional_ptr<FileOpener> opener) {
	auto path = ExpandPath(path_p, opener);
	auto normalized_path = NormalizeLocalPath(path);
	if (flags.Compression() != FileCompressionType::UNCOMPRESSED) {
		throw NotImplementedException("Unsupported compression type for default file system");
	}
	auto open_flags = OperatingSystemOpenFlags(flags);
	mode_t permissions = flags.CreatePrivateFile() ? 0600 : 0666;
	int fd = open(normalized_path, open_flags, permissions);
	if (fd == -1) {
		int open_error = errno;
		if ((flags.ReturnNullIfNotExists() && open_error == ENOENT) ||
		    (flags.ReturnNullIfExists() && open_error == EEXIST)) {
			return nullptr;
		}
		throw IOException("Cannot open file \"%s\": %s", ErrnoInfo(open_error), path, strerror(open_error));
	}
	if (flags.Lock() != FileLockType::NO_LOCK) {
		LockFile(*this, fd, flags.Lock(), path);
	}
	auto handle = make_uniq<UnixFileHandle>(*this, path, fd, flags);
	if (opener) {
		handle->TryAddLogger(*opener);
		if (handle->logger && handle->logger->ShouldLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE)) {
			handle->logger->WriteLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE,
			                         FileSystemLogType::ConstructLogMessage(*handle, "OPEN"));
		}
	}
	return std::move(handle);
}

UnixFileHandle::UnixFileHandle(FileSystem &file_system, std::string path, int fd, FileOpenFlags flags)
    : FileHandle(file_system, std::move(path), flags), fd(fd), position(0) {
}

UnixFileHandle::~UnixFileHandle() {
	UnixFileHandle::Close();
}

void UnixFileHandle::Close() {
	if (fd == -1) {
		return;
	}
	// the result is ignored: the descriptor is released either way
	close(fd);
	fd = -1;
	if (logger && logger->ShouldLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE)) {
		logger->WriteLog(FileSystemLogType::NAME, LogLevel::LOG_TRACE,
		                 FileSystemLogType::ConstructLogMessage(*this, "CLOSE"));
	}
}

const char *LocalFileSystem::NormalizeLocalPath(const std::string &path) {
	auto text = path.c_str();
	if (!StringUtil::StartsWith(path, "file:/")) {
		return text;
	}
	// file:/x keeps /x, file:///x keeps /x, file://localhost/x keeps /x
	if (path.size() <= 6 || path[6] != '/') {
		return text + 5;
	}
	if (path.size() > 7 && path[7] == '/') {
		return text + 7;
	}
	if (path.compare(7, 10, "localhost/") == 0) {
		return text + 16;
	}
	// another host: left whole, and so read as a relative path that will not exist
	return text;
}

std::string LocalFileSystem::GetLastErrorAsString() {
	return std::string();
}

bool LocalFileSystem::IsPrivateFile(const std::string &path_p, FileOpener *opener) {
	auto path = FileSystem::ExpandPath(path_p, opener);
	struct stat status;
	if (lstat(NormalizeLocalPath(path), &status) != 0) {
		throw IOException(
		    "Failed to stat '%s' when checking file permissions, file may be missing or have incorrect permissions",
		    path);
	}
	return (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace vellum
