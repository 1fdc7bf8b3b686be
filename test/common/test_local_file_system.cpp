#include "../helpers/error_capture.hpp"
#include "file_system_test_helpers.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/local_file_system.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vellum {
namespace {

//! Every test works in a fresh temporary directory, removed afterwards.
class LocalFileSystemTest : public ::testing::Test {
protected:
	void SetUp() override {
		char pattern[] = "/tmp/vellum_local_fs_XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		directory = pattern;
	}
	void TearDown() override {
		fs.RemoveDirectory(directory);
	}

	std::string Path(const std::string &name) const {
		return directory + "/" + name;
	}
	//! Writes a file through the operating system, not through the code under test.
	void WriteRaw(const std::string &name, const std::string &content, mode_t mode = 0644) {
		int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
		ASSERT_GE(fd, 0);
		ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
		close(fd);
	}
	std::string ReadRaw(const std::string &name) {
		std::string result;
		int fd = open(Path(name).c_str(), O_RDONLY);
		if (fd < 0) {
			return "(missing)";
		}
		char buffer[256];
		ssize_t count;
		while ((count = read(fd, buffer, sizeof(buffer))) > 0) {
			result.append(buffer, static_cast<size_t>(count));
		}
		close(fd);
		return result;
	}

	LocalFileSystem fs;
	std::string directory;
};

const FileOpenFlags READ_WRITE_CREATE =
    FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_FILE_CREATE;

TEST_F(LocalFileSystemTest, WritesAndReadsAtPositionsAndSequentially) {
	auto handle = fs.OpenFile(Path("data.bin"), READ_WRITE_CREATE);
	ASSERT_TRUE(handle);
	EXPECT_EQ(handle->GetPath(), Path("data.bin"));
	char hello[] = "hello world";
	handle->Write(QueryContext(), hello, 11, 0);
	char bang[] = "!!";
	handle->Write(QueryContext(), bang, 2, 20);
	EXPECT_EQ(handle->GetFileSize(), 22u);
	// positioned transfers leave the file position alone
	EXPECT_EQ(handle->SeekPosition(), 0u);

	char buffer[32] = {};
	handle->Read(buffer, 5, 6);
	EXPECT_EQ(std::string(buffer, 5), "world");
	handle->Read(buffer, 2, 11);
	EXPECT_EQ(std::string(buffer, 2), std::string(2, '\0'));

	EXPECT_EQ(handle->Read(buffer, 5), 5);
	EXPECT_EQ(std::string(buffer, 5), "hello");
	EXPECT_EQ(handle->SeekPosition(), 5u);
	handle->Seek(20);
	EXPECT_EQ(handle->Read(buffer, 10), 2);
	EXPECT_EQ(handle->Read(buffer, 10), 0);
	handle->Reset();
	char replacement[] = "HELLO";
	EXPECT_EQ(handle->Write(replacement, 5), 5);
	// only sequential transfers count: 5 + 2 + 0 read, 5 written
	EXPECT_EQ(handle->Cast<UnixFileHandle>().position, 12u);

	handle->Truncate(5);
	handle->Sync();
	EXPECT_EQ(handle->GetFileSize(), 5u);
	EXPECT_EQ(ReadRaw("data.bin"), "HELLO");
	EXPECT_EQ(handle->GetType(), FileType::FILE_TYPE_REGULAR);
	EXPECT_TRUE(handle->OnDiskFile());
	EXPECT_TRUE(handle->CanSeek());
	EXPECT_FALSE(handle->IsPipe());
	EXPECT_FALSE(fs.CanHandleFile(Path("data.bin")));
	EXPECT_EQ(fs.GetName(), "LocalFileSystem");

	handle->Close();
	EXPECT_EQ(handle->Cast<UnixFileHandle>().fd, -1);
	handle->Close();
}

TEST_F(LocalFileSystemTest, ReadingPastTheEndNamesWhatIsMissing) {
	WriteRaw("ten", "0123456789");
	auto handle = fs.OpenFile(Path("ten"), FileFlags::FILE_FLAGS_READ);
	char buffer[16];
	EXPECT_EQ(ErrorMessage<IOException>([&] { handle->Read(buffer, 8, 5); }),
	          "Could not read enough bytes from file \"" + Path("ten") +
	              "\": attempted to read 3 bytes from location 10");
	// a request of nothing reads nothing
	handle->Read(buffer, 0, 100);
}

TEST_F(LocalFileSystemTest, OpenFlagsMapToTheOperatingSystem) {
	WriteRaw("existing", "old content");

	// create-new empties an existing file
	fs.OpenFile(Path("existing"), FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_FILE_CREATE_NEW);
	EXPECT_EQ(ReadRaw("existing"), "");

	// append writes at the end whatever the position
	WriteRaw("log", "a");
	{
		auto handle = fs.OpenFile(Path("log"), FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_APPEND);
		char b[] = "b";
		handle->Write(b, 1);
	}
	EXPECT_EQ(ReadRaw("log"), "ab");

	// reading ignores the create flags
	EXPECT_EQ(ErrorMessage<IOException>([&] {
		          fs.OpenFile(Path("never"), FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_FILE_CREATE);
	          }),
	          "Cannot open file \"" + Path("never") + "\": No such file or directory");
	EXPECT_EQ(ReadRaw("never"), "(missing)");

	// exclusive creation
	EXPECT_EQ(ErrorMessage<IOException>([&] {
		          fs.OpenFile(Path("log"), FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_FILE_CREATE |
		                                       FileFlags::FILE_FLAGS_EXCLUSIVE_CREATE);
	          }),
	          "Cannot open file \"" + Path("log") + "\": File exists");
	EXPECT_FALSE(fs.OpenFile(Path("log"), FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_FILE_CREATE |
	                                          FileFlags::FILE_FLAGS_EXCLUSIVE_CREATE |
	                                          FileFlags::FILE_FLAGS_NULL_IF_EXISTS));
	EXPECT_FALSE(fs.OpenFile(Path("missing"), FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_NULL_IF_NOT_EXISTS));

	EXPECT_EQ(ErrorMessage<InternalException>([&] { fs.OpenFile(Path("log"), FileFlags::FILE_FLAGS_APPEND); }),
	          "READ, WRITE or both should be specified when opening a file");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&] { fs.OpenFile(Path("log"), FileFlags::FILE_FLAGS_READ | FileCompressionType::GZIP); }),
	          "Unsupported compression type for default file system");
}

TEST_F(LocalFileSystemTest, OpenErrorsCarryTheErrorNumber) {
	try {
		fs.OpenFile(Path("missing"), FileFlags::FILE_FLAGS_READ);
		FAIL() << "no exception";
	} catch (IOException &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.ExtraInfo().at("errno"), std::to_string(ENOENT));
	}
}

TEST_F(LocalFileSystemTest, ExpandsTheHomeDirectoryIntoThePath) {
	TestOpener opener;
	opener.settings["home_directory"] = Value(directory);
	WriteRaw("in_home", "x");
	auto handle = fs.OpenFile("~/in_home", FileFlags::FILE_FLAGS_READ, &opener);
	ASSERT_TRUE(handle);
	EXPECT_EQ(handle->GetPath(), Path("in_home"));
	EXPECT_EQ(ErrorMessage<IOException>([&] { fs.OpenFile("~/absent", FileFlags::FILE_FLAGS_READ, &opener); }),
	          "Cannot open file \"" + Path("absent") + "\": No such file or directory");
}

TEST_F(LocalFileSystemTest, FileURLsReachLocalPaths) {
	WriteRaw("url", "content");
	for (auto &url : {"file://" + Path("url"), "file://localhost" + Path("url"), "file:" + Path("url")}) {
		SCOPED_TRACE(url);
		EXPECT_TRUE(fs.FileExists(url));
		auto handle = fs.OpenFile(url, FileFlags::FILE_FLAGS_READ);
		EXPECT_EQ(handle->GetFileSize(), 7u);
	}
	EXPECT_STREQ(LocalFileSystem::NormalizeLocalPath("file:///tmp/x"), "/tmp/x");
	EXPECT_STREQ(LocalFileSystem::NormalizeLocalPath("file://localhost/tmp/x"), "/tmp/x");
	EXPECT_STREQ(LocalFileSystem::NormalizeLocalPath("file:/tmp/x"), "/tmp/x");
	EXPECT_STREQ(LocalFileSystem::NormalizeLocalPath("file://host/tmp/x"), "file://host/tmp/x");
	EXPECT_STREQ(LocalFileSystem::NormalizeLocalPath("/tmp/x"), "/tmp/x");
	// another host is read as a relative path and does not exist
	EXPECT_FALSE(fs.FileExists("file://otherhost" + Path("url")));
	EXPECT_THROW(fs.OpenFile("file://otherhost" + Path("url"), FileFlags::FILE_FLAGS_READ), IOException);
	EXPECT_TRUE(fs.IsPathAbsolute("file://" + Path("url")));
}

TEST_F(LocalFileSystemTest, PrivateFilesAreForTheOwnerOnly) {
	auto flags = FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_FILE_CREATE | FileFlags::FILE_FLAGS_PRIVATE;
	ASSERT_TRUE(fs.OpenFile(Path("secret"), flags));
	struct stat status;
	ASSERT_EQ(stat(Path("secret").c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 0777, 0600u);
	EXPECT_TRUE(LocalFileSystem::IsPrivateFile(Path("secret"), nullptr));
	EXPECT_EQ(ErrorMessage<IOException>([&] { fs.OpenFile(Path("secret"), flags); }),
	          "Cannot open file \"" + Path("secret") + "\": File exists");

	WriteRaw("shared", "x", 0644);
	chmod(Path("shared").c_str(), 0644);
	EXPECT_FALSE(LocalFileSystem::IsPrivateFile(Path("shared"), nullptr));
	EXPECT_EQ(ErrorMessage<IOException>([&] { LocalFileSystem::IsPrivateFile(Path("absent"), nullptr); }),
	          "Failed to stat '" + Path("absent") +
	              "' when checking file permissions, file may be missing or have incorrect permissions");
}

//! A child process that holds a lock on the file until told to let go.
class LockingChild {
public:
	LockingChild(const std::string &path, short lock_type) {
		int ready[2];
		int release[2];
		EXPECT_EQ(pipe(ready), 0);
		EXPECT_EQ(pipe(release), 0);
		pid = fork();
		if (pid == 0) {
			int fd = open(path.c_str(), O_RDWR);
			struct flock lock {};
			lock.l_type = lock_type;
			lock.l_whence = SEEK_SET;
			char status = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
			(void)!write(ready[1], &status, 1);
			char ignored;
			(void)!read(release[0], &ignored, 1);
			_exit(0);
		}
		close(ready[1]);
		close(release[0]);
		release_fd = release[1];
		char status = 'n';
		EXPECT_EQ(read(ready[0], &status, 1), 1);
		close(ready[0]);
		locked = status == 'y';
	}
	~LockingChild() {
		char go = 'g';
		(void)!write(release_fd, &go, 1);
		close(release_fd);
		int status;
		waitpid(pid, &status, 0);
	}

	pid_t pid;
	int release_fd;
	bool locked;
};

TEST_F(LocalFileSystemTest, LockConflictsExplainWhoHoldsTheLock) {
	WriteRaw("database", "x");
	auto write_locked = FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_WRITE | FileLockType::WRITE_LOCK;
	auto read_locked = FileFlags::FILE_FLAGS_READ | FileLockType::READ_LOCK;
	const std::string tail = ". See also https://vellum.dev/docs/connect/concurrency";
	const std::string hint = ". However, you would be able to open this database in read-only mode, e.g. by using "
	                         "the -readonly parameter in the CLI";
	{
		LockingChild reader(Path("database"), F_RDLCK);
		ASSERT_TRUE(reader.locked);
		auto message = ErrorMessage<IOException>([&] { fs.OpenFile(Path("database"), write_locked); });
		auto prefix = "Could not set lock on file \"" + Path("database") + "\": Conflicting lock is held in ";
		EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
		EXPECT_NE(message.find("(PID " + std::to_string(reader.pid) + ")"), std::string::npos) << message;
		EXPECT_NE(message.find(hint + tail), std::string::npos) << message;
		EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
		// a shared lock is still granted
		EXPECT_TRUE(fs.OpenFile(Path("database"), read_locked));
	}
	{
		LockingChild writer(Path("database"), F_WRLCK);
		ASSERT_TRUE(writer.locked);
		auto message = ErrorMessage<IOException>([&] { fs.OpenFile(Path("database"), write_locked); });
		EXPECT_NE(message.find("(PID " + std::to_string(writer.pid) + ")"), std::string::npos) << message;
		EXPECT_EQ(message.find("However"), std::string::npos) << message;
		EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
		EXPECT_THROW(fs.OpenFile(Path("database"), read_locked), IOException);
	}
	// locks are per process: a second write-locked open here succeeds
	auto first = fs.OpenFile(Path("database"), write_locked);
	auto second = fs.OpenFile(Path("database"), write_locked);
	EXPECT_TRUE(first && second);
}

TEST_F(LocalFileSystemTest, PipesAreOpenedWithoutALock) {
	ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
	auto handle = fs.OpenFile(Path("fifo"), FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_WRITE |
	                                            FileLockType::WRITE_LOCK);
	ASSERT_TRUE(handle);
	EXPECT_EQ(handle->GetType(), FileType::FILE_TYPE_FIFO);
	EXPECT_FALSE(fs.FileExists(Path("fifo")));
}

TEST_F(LocalFileSystemTest, VersionTagFollowsTheFile) {
	WriteRaw("tagged", "12345");
	auto tag_of = [&]() {
		auto handle = fs.OpenFile(Path("tagged"), FileFlags::FILE_FLAGS_READ);
		return fs.GetVersionTag(*handle);
	};
	auto original = tag_of();
	ASSERT_EQ(original.size(), 32u);
	struct stat status;
	ASSERT_EQ(stat(Path("tagged").c_str(), &status), 0);
	uint64_t inode = 0;
	uint64_t size = 0;
	for (int byte = 7; byte >= 0; byte--) {
		inode = (inode << 8) | static_cast<uint8_t>(original[8 + byte]);
		size = (size << 8) | static_cast<uint8_t>(original[16 + byte]);
	}
	EXPECT_EQ(inode, static_cast<uint64_t>(status.st_ino));
	EXPECT_EQ(size, 5u);
	EXPECT_EQ(tag_of(), original);

	// rewritten in place with another size
	WriteRaw("tagged", "123456");
	EXPECT_NE(tag_of(), original);
	// replaced by a new file of the same size and time
	auto rewritten = tag_of();
	WriteRaw("replacement", "123456");
	fs.MoveFile(Path("replacement"), Path("tagged"));
	EXPECT_NE(tag_of(), rewritten);

	auto handle = fs.OpenFile(Path("tagged"), FileFlags::FILE_FLAGS_READ);
	ASSERT_EQ(stat(Path("tagged").c_str(), &status), 0);
	EXPECT_EQ(fs.GetLastModifiedTime(*handle), Timestamp::FromEpochSeconds(status.st_mtime));
}

TEST_F(LocalFileSystemTest, TrimPunchesAHoleAndKeepsTheSize) {
	WriteRaw("holes", std::string(8192, 'x'));
	auto handle = fs.OpenFile(Path("holes"), FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_WRITE);
	if (!fs.Trim(*handle, 0, 4096)) {
		GTEST_SKIP() << "the temporary directory's file system cannot punch holes";
	}
	EXPECT_EQ(handle->GetFileSize(), 8192u);
	char buffer[4096];
	handle->Read(buffer, 4096, 0);
	EXPECT_EQ(std::string(buffer, 4096), std::string(4096, '\0'));
	handle->Read(buffer, 10, 4096);
	EXPECT_EQ(std::string(buffer, 10), std::string(10, 'x'));
}

TEST_F(LocalFileSystemTest, DirectoriesAndFiles) {
	EXPECT_FALSE(fs.DirectoryExists(""));
	EXPECT_FALSE(fs.FileExists(""));
	EXPECT_TRUE(fs.DirectoryExists(directory));
	EXPECT_FALSE(fs.FileExists(directory));

	fs.CreateDirectory(Path("sub"));
	fs.CreateDirectory(Path("sub"));
	EXPECT_TRUE(fs.DirectoryExists(Path("sub")));
	WriteRaw("plain", "x");
	EXPECT_TRUE(fs.FileExists(Path("plain")));
	EXPECT_FALSE(fs.DirectoryExists(Path("plain")));
	EXPECT_EQ(ErrorMessage<IOException>([&] { fs.CreateDirectory(Path("plain")); }),
	          "Failed to create directory \"" + Path("plain") + "\": path exists but is not a directory!");
	EXPECT_EQ(ErrorMessage<IOException>([&] { fs.CreateDirectory(Path("absent/child")); }),
	          "Failed to create directory \"" + Path("absent/child") + "\": No such file or directory");

	// a symbolic link counts as what it points to
	ASSERT_EQ(symlink(Path("plain").c_str(), Path("link").c_str()), 0);
	EXPECT_TRUE(fs.FileExists(Path("link")));

	fs.CreateDirectoriesRecursive(Path("a/b/c/"));
	EXPECT_TRUE(fs.DirectoryExists(Path("a/b/c")));

	fs.MoveFile(Path("plain"), Path("moved"));
	EXPECT_TRUE(fs.FileExists(Path("moved")));
	EXPECT_FALSE(fs.FileExists(Path("plain")));
	EXPECT_EQ(ErrorMessage<IOException>([&] { fs.MoveFile(Path("plain"), Path("again")); }), "Could not rename file!");

	fs.RemoveFile(Path("moved"));
	EXPECT_FALSE(fs.FileExists(Path("moved")));
	EXPECT_EQ(ErrorMessage<IOException>([&] { fs.RemoveFile(Path("moved")); }),
	          "Could not remove file \"" + Path("moved") + "\": No such file or directory");
	EXPECT_FALSE(fs.TryRemoveFile(Path("moved")));
	WriteRaw("removable", "x");
	EXPECT_TRUE(fs.TryRemoveFile(Path("removable")));
}

TEST_F(LocalFileSystemTest, RemoveDirectoryRemovesTheTreeButNotLinkTargets) {
	WriteRaw("outside", "keep me");
	fs.CreateDirectoriesRecursive(Path("tree/deep/deeper"));
	WriteRaw("tree/deep/file", "x");
	ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/link").c_str()), 0);
	ASSERT_EQ(symlink(directory.c_str(), Path("tree/deep/loop").c_str()), 0);
	fs.RemoveDirectory(Path("tree"));
	EXPECT_FALSE(fs.DirectoryExists(Path("tree")));
	EXPECT_EQ(ReadRaw("outside"), "keep me");
	// a missing directory is no error
	fs.RemoveDirectory(Path("tree"));
}

TEST_F(LocalFileSystemTest, LogsOpenTransfersAndClose) {
	FileSystemTestDatabase database;
	ClientContext context;
	auto logger = make_shared_ptr<RecordingLogger>(*database.test_log_manager, true);
	context.logger = logger;
	TestOpener opener;
	opener.context = &context;
	{
		auto handle = fs.OpenFile(Path("logged"), READ_WRITE_CREATE, &opener);
		char data[] = "abcdef";
		handle->Write(QueryContext(), data, 6, 0);
		handle->Write(data, 3);
		handle->Write(data, 2);
		char buffer[8];
		handle->Read(buffer, 4, 1);
		handle->Seek(0);
		handle->Read(buffer, 4);
	}
	auto prefix = "{\"fs\":\"LocalFileSystem\",\"path\":\"" + Path("logged") + "\",\"op\":";
	std::vector<std::string> expected = {
	    prefix + "\"OPEN\"}",
	    prefix + "\"WRITE\",\"bytes\":\"6\",\"pos\":\"0\"}",
	    prefix + "\"WRITE\",\"bytes\":\"3\",\"pos\":\"0\"}",
	    prefix + "\"WRITE\",\"bytes\":\"2\",\"pos\":\"3\"}",
	    prefix + "\"READ\",\"bytes\":\"4\",\"pos\":\"1\"}",
	    prefix + "\"READ\",\"bytes\":\"4\",\"pos\":\"5\"}",
	    prefix + "\"CLOSE\"}",
	};
	EXPECT_EQ(logger->entries, expected);

	// without logging the handle never logs
	logger->entries.clear();
	fs.OpenFile(Path("logged"), FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_DISABLE_LOGGING, &opener);
	EXPECT_TRUE(logger->entries.empty());
}

} // namespace
} // namespace vellum
