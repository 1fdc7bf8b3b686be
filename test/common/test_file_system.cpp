#include "../helpers/error_capture.hpp"
#include "file_system_test_helpers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/logging/log_type.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/query_profiler.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vellum {
namespace {

//! A file system that provides nothing but its name.
class BareFileSystem : public FileSystem {
public:
	std::string GetName() const override {
		return "BareFS";
	}
};

//! A handle over bytes in memory with a sequential position.
class MemoryFileHandle : public FileHandle {
public:
	MemoryFileHandle(FileSystem &fs, std::string path, std::string data)
	    : FileHandle(fs, std::move(path), FileFlags::FILE_FLAGS_READ), data(std::move(data)) {
	}
	void Close() override {
	}
	std::string data;
	idx_t position = 0;
};

//! Reads and writes memory handles; reports a chosen file size.
class MemoryFileSystem : public FileSystem {
public:
	int64_t Read(FileHandle &handle, void *buffer, int64_t nr_bytes) override {
		auto &memory = handle.Cast<MemoryFileHandle>();
		auto available = static_cast<int64_t>(memory.data.size() - memory.position);
		auto count = std::min(nr_bytes, available);
		memcpy(buffer, memory.data.data() + memory.position, static_cast<size_t>(count));
		memory.position += static_cast<idx_t>(count);
		return count;
	}
	void Read(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) override {
		memcpy(buffer, handle.Cast<MemoryFileHandle>().data.data() + location, static_cast<size_t>(nr_bytes));
	}
	void Write(FileHandle &handle, void *buffer, int64_t nr_bytes, idx_t location) override {
		handle.Cast<MemoryFileHandle>().data.replace(location, static_cast<size_t>(nr_bytes),
		                                             static_cast<const char *>(buffer), nr_bytes);
	}
	int64_t GetFileSize(FileHandle &handle) override {
		return reported_size;
	}
	bool FileExists(const std::string &filename, optional_ptr<FileOpener> opener) override {
		return false;
	}
	void RemoveFile(const std::string &filename, optional_ptr<FileOpener> opener) override {
		removed = true;
	}
	std::string GetName() const override {
		return "MemoryFS";
	}

	int64_t reported_size = 0;
	bool removed = false;
};

//! A file system that only offers the extended open and listing.
class ExtendedFileSystem : public FileSystem {
public:
	unique_ptr<FileHandle> OpenFileExtended(const OpenFileInfo &file, FileOpenFlags flags,
	                                        optional_ptr<FileOpener> opener) override {
		opened.push_back(file.path);
		return make_uniq<MemoryFileHandle>(*this, file.path, "");
	}
	bool SupportsOpenFileExtended() const override {
		return true;
	}
	bool ListFilesExtended(const std::string &directory, const std::function<void(OpenFileInfo &info)> &callback,
	                       optional_ptr<FileOpener> opener) override {
		OpenFileInfo file("file.csv");
		file.extended_info = make_shared_ptr<ExtendedOpenFileInfo>();
		file.extended_info->options["type"] = Value("file");
		file.extended_info->options["file_size"] = Value::BIGINT(12);
		callback(file);
		OpenFileInfo directory_entry("sub");
		directory_entry.extended_info = make_shared_ptr<ExtendedOpenFileInfo>();
		directory_entry.extended_info->options["type"] = Value("directory");
		callback(directory_entry);
		return true;
	}
	bool SupportsListFilesExtended() const override {
		return true;
	}
	std::string GetName() const override {
		return "ExtendedFS";
	}
	std::vector<std::string> opened;
};

//! A file system that only offers the name-and-flag listing.
class PlainListingFileSystem : public FileSystem {
public:
	using FileSystem::ListFiles;
	bool ListFiles(const std::string &directory, const std::function<void(const std::string &, bool)> &callback,
	               FileOpener *opener) override {
		callback("data.csv", false);
		callback("nested", true);
		return true;
	}
	std::string GetName() const override {
		return "PlainFS";
	}
};

TEST(FileSystem, UnprovidedOperationsNameTheFileSystem) {
	BareFileSystem fs;
	MemoryFileHandle handle(fs, "f", "");
	struct Row {
		std::string message;
		std::function<void()> operation;
	};
	const Row rows[] = {
	    {"BareFS: OpenFile is not implemented!", [&] { fs.OpenFile("f", FileFlags::FILE_FLAGS_READ); }},
	    {"BareFS: OpenFile is not implemented!", [&] { fs.OpenFile(OpenFileInfo("f"), FileFlags::FILE_FLAGS_READ); }},
	    {"BareFS: Read (with location) is not implemented!", [&] { fs.Read(handle, nullptr, 1, 0); }},
	    {"BareFS: Write (with location) is not implemented!", [&] { fs.Write(handle, nullptr, 1, 0); }},
	    {"BareFS: Read is not implemented!", [&] { fs.Read(handle, nullptr, 1); }},
	    {"BareFS: Write is not implemented!", [&] { fs.Write(handle, nullptr, 1); }},
	    {"BareFS: GetFileSize is not implemented!", [&] { fs.GetFileSize(handle); }},
	    {"BareFS: GetLastModifiedTime is not implemented!", [&] { fs.GetLastModifiedTime(handle); }},
	    {"BareFS: Truncate is not implemented!", [&] { fs.Truncate(handle, 0); }},
	    {"BareFS: DirectoryExists is not implemented!", [&] { fs.DirectoryExists("d"); }},
	    {"BareFS: CreateDirectory is not implemented!", [&] { fs.CreateDirectory("d"); }},
	    {"BareFS: RemoveDirectory is not implemented!", [&] { fs.RemoveDirectory("d"); }},
	    {"BareFS: ListFiles is not implemented!", [&] { fs.ListFiles("d", [](const std::string &, bool) {}); }},
	    {"BareFS: MoveFile is not implemented!", [&] { fs.MoveFile("a", "b"); }},
	    {"BareFS: FileExists is not implemented!", [&] { fs.FileExists("f"); }},
	    {"BareFS: FileExists is not implemented!", [&] { fs.TryRemoveFile("f"); }},
	    {"BareFS: RemoveFile is not implemented!", [&] { fs.RemoveFile("f"); }},
	    {"BareFS: FileSync is not implemented!", [&] { fs.FileSync(handle); }},
	    {"BareFS: Glob is not implemented!", [&] { fs.Glob("*.csv"); }},
	    {"BareFS: Can't register a sub system on a non-virtual file system",
	     [&] { fs.RegisterSubSystem(make_uniq<BareFileSystem>()); }},
	    {"BareFS: Can't register a sub system on a non-virtual file system",
	     [&] { fs.RegisterSubSystem(FileCompressionType::GZIP, make_uniq<BareFileSystem>()); }},
	    {"BareFS: Can't unregister a sub system on a non-virtual file system", [&] { fs.UnregisterSubSystem("x"); }},
	    {"BareFS: Can't extract a sub system on a non-virtual file system", [&] { fs.ExtractSubSystem("x"); }},
	    {"BareFS: Can't list sub systems on a non-virtual file system", [&] { fs.ListSubSystems(); }},
	    {"BareFS: CanHandleFile is not implemented!", [&] { fs.CanHandleFile("f"); }},
	    {"BareFS: Seek is not implemented!", [&] { fs.Seek(handle, 0); }},
	    {"BareFS: Seek is not implemented!", [&] { fs.Reset(handle); }},
	    {"BareFS: SeekPosition is not implemented!", [&] { fs.SeekPosition(handle); }},
	    {"BareFS: CanSeek is not implemented!", [&] { fs.CanSeek(); }},
	    {"BareFS: OnDiskFile is not implemented!", [&] { fs.OnDiskFile(handle); }},
	    {"BareFS: OpenCompressedFile is not implemented!",
	     [&] { fs.OpenCompressedFile(QueryContext(), nullptr, false); }},
	    {"BareFS: Can't disable file systems on a non-virtual file system", [&] { fs.SetDisabledFileSystems({}); }},
	    {"BareFS: Non-virtual file system does not have subsystems", [&] { fs.SubSystemIsDisabled("x"); }},
	    {"BareFS: OpenFileExtended is not implemented!",
	     [&] { fs.OpenFileExtended(OpenFileInfo("f"), FileFlags::FILE_FLAGS_READ, nullptr); }},
	    {"BareFS: ListFilesExtended is not implemented!",
	     [&] { fs.ListFilesExtended("d", [](OpenFileInfo &) {}, nullptr); }},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.message);
		EXPECT_EQ(ErrorMessage<NotImplementedException>(row.operation), row.message);
	}

	// the harmless defaults
	EXPECT_FALSE(fs.Trim(handle, 0, 10));
	EXPECT_EQ(fs.GetVersionTag(handle), "");
	EXPECT_EQ(fs.GetFileType(handle), FileType::FILE_TYPE_INVALID);
	EXPECT_FALSE(fs.IsPipe("f"));
	EXPECT_FALSE(fs.IsManuallySet());
	EXPECT_EQ(fs.PathSeparator("x"), "/");
	EXPECT_EQ(handle.GetFileCompressionType(), FileCompressionType::UNCOMPRESSED);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { handle.GetProgress(); }),
	          "GetProgress is not implemented for this file handle");
}

TEST(FileSystem, OpensAndListsThroughWhicheverFormTheFileSystemHas) {
	ExtendedFileSystem extended;
	auto handle = extended.OpenFile("by/path", FileFlags::FILE_FLAGS_READ);
	ASSERT_TRUE(handle);
	EXPECT_EQ(extended.opened, std::vector<std::string> {"by/path"});

	std::vector<std::pair<std::string, bool>> entries;
	EXPECT_TRUE(extended.ListFiles("d", [&](const std::string &name, bool is_directory) {
		entries.emplace_back(name, is_directory);
	}));
	EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>> {{"file.csv", false}, {"sub", true}}));

	PlainListingFileSystem plain;
	std::vector<OpenFileInfo> infos;
	EXPECT_TRUE(plain.ListFiles("d", [&](OpenFileInfo &info) { infos.push_back(info); }));
	ASSERT_EQ(infos.size(), 2u);
	EXPECT_EQ(infos[0].path, "data.csv");
	EXPECT_FALSE(infos[0].extended_info);
	EXPECT_FALSE(FileSystem::IsDirectory(infos[0]));
	EXPECT_EQ(infos[1].path, "nested");
	EXPECT_TRUE(FileSystem::IsDirectory(infos[1]));
}

TEST(FileSystem, IsDirectoryNeedsTheTypeDirectory) {
	OpenFileInfo plain("x");
	EXPECT_FALSE(FileSystem::IsDirectory(plain));
	OpenFileInfo without_type("x");
	without_type.extended_info = make_shared_ptr<ExtendedOpenFileInfo>();
	without_type.extended_info->options["file_size"] = Value::BIGINT(3);
	EXPECT_FALSE(FileSystem::IsDirectory(without_type));
	OpenFileInfo file("x");
	file.extended_info = make_shared_ptr<ExtendedOpenFileInfo>();
	file.extended_info->options["type"] = Value("file");
	EXPECT_FALSE(FileSystem::IsDirectory(file));
	file.extended_info->options["type"] = Value("directory");
	EXPECT_TRUE(FileSystem::IsDirectory(file));
	file.extended_info->options["type"] = Value(LogicalType::VARCHAR);
	EXPECT_FALSE(FileSystem::IsDirectory(file));
}

TEST(FileSystem, TryRemoveFileRemovesOnlyExistingFiles) {
	MemoryFileSystem fs;
	EXPECT_FALSE(fs.TryRemoveFile("missing"));
	EXPECT_FALSE(fs.removed);
}

TEST(FileHandle, ReadLineSplitsAtLineFeedsAndDropsCarriageReturns) {
	MemoryFileSystem fs;
	MemoryFileHandle handle(fs, "lines", "a\r\nb");
	EXPECT_EQ(handle.ReadLine(), "a");
	EXPECT_EQ(handle.ReadLine(), "b");
	EXPECT_EQ(handle.ReadLine(), "");

	MemoryFileHandle empty(fs, "empty", "");
	EXPECT_EQ(empty.ReadLine(), "");

	MemoryFileHandle blank_lines(fs, "blank", "\n\nlast\n");
	EXPECT_EQ(blank_lines.ReadLine(), "");
	EXPECT_EQ(blank_lines.ReadLine(), "");
	EXPECT_EQ(blank_lines.ReadLine(), "last");
}

TEST(FileHandle, CountsRequestedBytesForTheQuery) {
	MemoryFileSystem fs;
	ClientContext context;
	context.config.enable_profiler = true;
	auto &profiler = QueryProfiler::Get(context);
	MemoryFileHandle handle(fs, "f", "0123456789");
	char buffer[64];

	// a short read still counts what was asked for
	EXPECT_EQ(handle.Read(QueryContext(context), buffer, 30), 10);
	EXPECT_EQ(profiler.query_metrics.bytes_read.load(), 30u);
	handle.Read(QueryContext(context), buffer, 4, 2);
	EXPECT_EQ(profiler.query_metrics.bytes_read.load(), 34u);
	EXPECT_EQ(std::string(buffer, 4), "2345");
	handle.Write(QueryContext(context), buffer, 4, 0);
	EXPECT_EQ(profiler.query_metrics.bytes_written.load(), 4u);
	EXPECT_EQ(handle.data, "2345456789");

	// no query, no counting; profiling off, no counting
	handle.Read(buffer, 2, 0);
	handle.Read(QueryContext(), buffer, 2, 0);
	context.config.enable_profiler = false;
	handle.Read(QueryContext(context), buffer, 2, 0);
	EXPECT_EQ(profiler.query_metrics.bytes_read.load(), 34u);

	// a context without a profiler or without client data is a broken invariant
	ClientData::Get(context).profiler.reset();
	EXPECT_EQ(ErrorMessage<InternalException>([&] { handle.Read(QueryContext(context), buffer, 1, 0); }),
	          "Attempted to dereference shared_ptr that is NULL!");
	context.client_data.reset();
	EXPECT_EQ(ErrorMessage<InternalException>([&] { handle.Read(QueryContext(context), buffer, 1); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST(FileHandle, RejectsANegativeFileSize) {
	MemoryFileSystem fs;
	MemoryFileHandle handle(fs, "f", "");
	fs.reported_size = 42;
	EXPECT_EQ(handle.GetFileSize(), 42u);
	fs.reported_size = -1;
	EXPECT_EQ(ErrorMessage<InternalException>([&] { handle.GetFileSize(); }),
	          "Information loss on integer cast: value -1 outside of target range [0, 18446744073709551615]");
}

TEST(FileHandle, TakesTheLoggerOfTheConnectionOrElseOfTheDatabase) {
	MemoryFileSystem fs;
	FileSystemTestDatabase database;
	ClientContext context;
	auto connection_logger = make_shared_ptr<RecordingLogger>(*database.test_log_manager, true);
	auto global_logger = make_shared_ptr<RecordingLogger>(*database.test_log_manager, true);
	database.test_log_manager->SetGlobalLogger(global_logger);
	context.logger = connection_logger;
	TestOpener opener;
	opener.context = &context;
	opener.database = &database;

	MemoryFileHandle from_connection(fs, "f", "");
	from_connection.TryAddLogger(opener);
	EXPECT_EQ(from_connection.logger.get(), connection_logger.get());

	connection_logger->logs_file_system = false;
	MemoryFileHandle from_database(fs, "f", "");
	from_database.TryAddLogger(opener);
	EXPECT_EQ(from_database.logger.get(), global_logger.get());

	global_logger->logs_file_system = false;
	MemoryFileHandle without_logger(fs, "f", "");
	without_logger.TryAddLogger(opener);
	EXPECT_FALSE(without_logger.logger);

	// logging disabled on the handle wins over every logger
	connection_logger->logs_file_system = true;
	MemoryFileHandle disabled(fs, "f", "");
	disabled.flags |= FileFlags::FILE_FLAGS_DISABLE_LOGGING;
	disabled.TryAddLogger(opener);
	EXPECT_FALSE(disabled.logger);

	// an opener without connection or database gives no logger
	TestOpener empty_opener;
	MemoryFileHandle no_context(fs, "f", "");
	no_context.TryAddLogger(empty_opener);
	EXPECT_FALSE(no_context.logger);
}

TEST(FileSystemLogType, MessagesNameFileSystemPathAndOperation) {
	MemoryFileSystem fs;
	MemoryFileHandle handle(fs, "/tmp/a.csv", "");
	EXPECT_EQ(FileSystemLogType::ConstructLogMessage(handle, "OPEN"),
	          "{\"fs\":\"MemoryFS\",\"path\":\"/tmp/a.csv\",\"op\":\"OPEN\"}");
	EXPECT_EQ(FileSystemLogType::ConstructLogMessage(handle, "READ", 100, 0),
	          "{\"fs\":\"MemoryFS\",\"path\":\"/tmp/a.csv\",\"op\":\"READ\",\"bytes\":\"100\",\"pos\":\"0\"}");
	// a quote in a file name cannot forge a field of the message
	MemoryFileHandle tricky(fs, "a\",\"op\":\"X\\", "");
	EXPECT_EQ(FileSystemLogType::ConstructLogMessage(tricky, "CLOSE"),
	          "{\"fs\":\"MemoryFS\",\"path\":\"a\\\",\\\"op\\\":\\\"X\\\\\",\"op\":\"CLOSE\"}");
}

TEST(FileOpenFlags, CombineBitsLockAndCompression) {
	FileOpenFlags flags = FileFlags::FILE_FLAGS_READ | FileFlags::FILE_FLAGS_WRITE;
	EXPECT_TRUE(flags.OpenForReading());
	EXPECT_TRUE(flags.OpenForWriting());
	EXPECT_FALSE(flags.CreateFileIfNotExists());
	EXPECT_EQ(flags.Lock(), FileLockType::NO_LOCK);
	EXPECT_EQ(flags.Compression(), FileCompressionType::UNCOMPRESSED);
	flags |= FileLockType::WRITE_LOCK;
	flags |= FileCompressionType::GZIP;
	flags |= FileFlags::FILE_FLAGS_APPEND;
	EXPECT_EQ(flags.Lock(), FileLockType::WRITE_LOCK);
	EXPECT_EQ(flags.Compression(), FileCompressionType::GZIP);
	EXPECT_TRUE(flags.OpenForAppending());
	EXPECT_EQ(flags.GetFlagsInternal(), 0x23u);
	EXPECT_EQ(FileFlags::FILE_FLAGS_DISABLE_LOGGING.GetFlagsInternal(), 0x1000u);
	EXPECT_EQ(FileFlags::FILE_FLAGS_NULL_IF_EXISTS.GetFlagsInternal(), 0x400u);
}

TEST(FileSystem, ConnectionFileSystem) {
	ClientContext context;
	EXPECT_EQ(ErrorMessage<InternalException>([&] { FileSystem::GetFileSystem(context); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	ClientData::Get(context).client_file_system = make_uniq<MemoryFileSystem>();
	EXPECT_EQ(FileSystem::GetFileSystem(context).GetName(), "MemoryFS");
	EXPECT_EQ(FileSystem::CreateLocal()->GetName(), "LocalFileSystem");
}

} // namespace
} // namespace vellum
