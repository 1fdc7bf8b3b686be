#include "vellum/common/error_data.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/buffered_file_reader.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vellum {
namespace {

using Bytes = std::vector<data_t>;

Bytes Pattern(idx_t count, idx_t seed = 0) {
	Bytes result(count);
	for (idx_t i = 0; i < count; i++) {
		result[i] = static_cast<data_t>((i + seed) * 31 % 251);
	}
	return result;
}

//! A file system that keeps its files in memory and records every call that
//! reaches a file, so that tests can see when a buffer was flushed.
class MemoryFileSystem : public FileSystem {
public:
	struct File {
		Bytes contents;
	};

	class Handle : public FileHandle {
	public:
		Handle(FileSystem &fs, const std::string &path, FileOpenFlags flags, shared_ptr<File> file_p)
		    : FileHandle(fs, path, flags), file(std::move(file_p)) {}
		void Close() override { closed = true; }
		shared_ptr<File> file;
		idx_t position = 0;
		bool closed = false;
	};

	unique_ptr<FileHandle> OpenFile(const std::string &path, FileOpenFlags flags,
	                                optional_ptr<FileOpener> opener = nullptr) override {
		opened_flags.push_back(flags);
		auto &file = files[path];
		if (!file) {
			file = make_shared_ptr<File>();
		}
		return make_uniq<Handle>(*this, path, flags, file);
	}
	int64_t Read(FileHandle &handle, void *buffer, int64_t nr_bytes) override {
		auto &memory_handle = handle.Cast<Handle>();
		auto &contents = memory_handle.file->contents;
		auto available = memory_handle.position < contents.size() ? contents.size() - memory_handle.position : 0;
		auto count = std::min<idx_t>(available, idx_t(nr_bytes));
		if (count > 0) {
			memcpy(buffer, contents.data() + memory_handle.position, count);
		}
		memory_handle.position += count;
		read_calls.push_back(idx_t(nr_bytes));
		return int64_t(count);
	}
	int64_t Write(FileHandle &handle, void *buffer, int64_t nr_bytes) override {
		auto &memory_handle = handle.Cast<Handle>();
		auto &contents = memory_handle.file->contents;
		auto end = memory_handle.position + idx_t(nr_bytes);
		if (contents.size() < end) {
			contents.resize(end);
		}
		memcpy(contents.data() + memory_handle.position, buffer, idx_t(nr_bytes));
		memory_handle.position = end;
		write_calls.push_back(idx_t(nr_bytes));
		return nr_bytes;
	}
	int64_t GetFileSize(FileHandle &handle) override {
		if (report_negative_size) {
			return -1;
		}
		return int64_t(handle.Cast<Handle>().file->contents.size());
	}
	void Truncate(FileHandle &handle, int64_t new_size) override {
		handle.Cast<Handle>().file->contents.resize(idx_t(new_size));
	}
	void FileSync(FileHandle &handle) override { sync_calls++; }
	void Seek(FileHandle &handle, idx_t location) override { handle.Cast<Handle>().position = location; }
	idx_t SeekPosition(FileHandle &handle) override { return handle.Cast<Handle>().position; }
	bool CanSeek() override { return true; }
	std::string GetName() const override { return "MemoryFileSystem"; }

	Bytes &Contents(const std::string &path) { return files[path]->contents; }
	void CreateFile(const std::string &path, Bytes contents) {
		files[path] = make_shared_ptr<File>();
		files[path]->contents = std::move(contents);
	}

	std::map<std::string, shared_ptr<File>> files;
	std::vector<FileOpenFlags> opened_flags;
	std::vector<idx_t> write_calls;
	std::vector<idx_t> read_calls;
	idx_t sync_calls = 0;
	bool report_negative_size = false;
};

//===--------------------------------------------------------------------===//
// BufferedFileWriter
//===--------------------------------------------------------------------===//
TEST(BufferedFileWriter, OpensForWritingWithTheWriteLockUnlessTheCallerNamesOne) {
	MemoryFileSystem fs;
	BufferedFileWriter default_writer(fs, "a");
	ASSERT_EQ(fs.opened_flags.size(), 1u);
	EXPECT_TRUE(fs.opened_flags[0].OpenForWriting());
	EXPECT_TRUE(fs.opened_flags[0].CreateFileIfNotExists());
	EXPECT_EQ(fs.opened_flags[0].Lock(), FileLockType::WRITE_LOCK);
	EXPECT_EQ(default_writer.GetPath(), "a");

	FileOpenFlags flags = FileFlags::FILE_FLAGS_WRITE | FileFlags::FILE_FLAGS_APPEND;
	flags.SetLock(FileLockType::READ_LOCK);
	BufferedFileWriter locked_writer(fs, "b", flags);
	EXPECT_EQ(fs.opened_flags[1].Lock(), FileLockType::READ_LOCK);
	EXPECT_TRUE(fs.opened_flags[1].OpenForAppending());
}

TEST(BufferedFileWriter, LargeWritesBypassTheBuffer) {
	struct Case {
		const char *name;
		std::vector<idx_t> writes;
		std::vector<idx_t> expected_file_writes;
		idx_t expected_buffered;
	};
	const Case cases[] = {
	    {"small writes stay buffered", {100, 200}, {}, 300},
	    {"filling the buffer flushes it", {4000, 96}, {4096}, 0},
	    {"8092 after 100 tops up, flushes and writes 4096 directly", {100, 8092}, {4096, 4096}, 0},
	    {"8091 after 100 goes through the buffer", {100, 8091}, {4096}, 4095},
	    {"9000 into an empty buffer is one direct write", {9000}, {9000}, 0},
	    {"8191 into an empty buffer is buffered", {8191}, {4096}, 4095},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		MemoryFileSystem fs;
		BufferedFileWriter writer(fs, "file");
		Bytes written;
		for (auto size : test_case.writes) {
			auto bytes = Pattern(size, written.size());
			writer.WriteData(bytes.data(), size);
			written.insert(written.end(), bytes.begin(), bytes.end());
		}
		EXPECT_EQ(fs.write_calls, test_case.expected_file_writes);
		EXPECT_EQ(writer.GetTotalWritten(), written.size());
		EXPECT_EQ(writer.GetFileSize(), written.size());
		EXPECT_EQ(fs.Contents("file").size(), written.size() - test_case.expected_buffered);
		writer.Close();
		EXPECT_EQ(fs.Contents("file"), written);
	}
}

TEST(BufferedFileWriter, FlushSyncAndClose) {
	MemoryFileSystem fs;
	BufferedFileWriter writer(fs, "file");
	auto bytes = Pattern(10);
	writer.WriteData(bytes.data(), 10);
	writer.Flush();
	EXPECT_EQ(fs.Contents("file"), bytes);
	// Nothing buffered: flushing again writes nothing.
	writer.Flush();
	EXPECT_EQ(fs.write_calls.size(), 1u);

	writer.WriteData(bytes.data(), 10);
	writer.Sync();
	EXPECT_EQ(fs.sync_calls, 1u);
	EXPECT_EQ(fs.Contents("file").size(), 20u);

	writer.WriteData(bytes.data(), 5);
	writer.Close();
	EXPECT_EQ(fs.Contents("file").size(), 25u);

	// After Close, whatever reaches the file is an internal error.
	auto big = Pattern(10000);
	auto error = CaptureError([&]() { writer.WriteData(big.data(), big.size()); });
	EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
	EXPECT_EQ(error.RawMessage(), "Attempted to dereference unique_ptr that is NULL!");
}

TEST(BufferedFileWriter, DestructionDoesNotFlush) {
	MemoryFileSystem fs;
	{
		BufferedFileWriter writer(fs, "file");
		auto bytes = Pattern(10);
		writer.WriteData(bytes.data(), 10);
	}
	EXPECT_TRUE(fs.Contents("file").empty());
}

TEST(BufferedFileWriter, TruncateInsideTheBufferedBytes) {
	MemoryFileSystem fs;
	BufferedFileWriter writer(fs, "file");
	auto bytes = Pattern(4196);
	writer.WriteData(bytes.data(), bytes.size());
	ASSERT_EQ(fs.Contents("file").size(), 4096u);

	writer.Truncate(4150);
	EXPECT_EQ(writer.GetFileSize(), 4150u);
	writer.Flush();
	EXPECT_EQ(fs.Contents("file"), Bytes(bytes.begin(), bytes.begin() + 4150));
	// Truncation does not change the count of bytes handed to the file.
	EXPECT_EQ(writer.GetTotalWritten(), 4096u + 54u);
}

TEST(BufferedFileWriter, TruncateBelowTheFileOnDisk) {
	MemoryFileSystem fs;
	BufferedFileWriter writer(fs, "file");
	auto bytes = Pattern(5000);
	writer.WriteData(bytes.data(), bytes.size());

	writer.Truncate(1000);
	EXPECT_EQ(fs.Contents("file").size(), 1000u);
	EXPECT_EQ(writer.GetFileSize(), 1000u);
	// Writing continues at the truncation point.
	const data_t tail[] = {'x', 'y', 'z'};
	writer.WriteData(tail, 3);
	writer.Flush();
	Bytes expected(bytes.begin(), bytes.begin() + 1000);
	expected.insert(expected.end(), tail, tail + 3);
	EXPECT_EQ(fs.Contents("file"), expected);
}

TEST(BufferedFileWriter, TruncateBeyondWhatWasWrittenIsRefused) {
	MemoryFileSystem fs;
	BufferedFileWriter writer(fs, "file");
	auto bytes = Pattern(10);
	writer.WriteData(bytes.data(), 10);
	auto error = CaptureError([&]() { writer.Truncate(11); });
	EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
	EXPECT_EQ(error.RawMessage(), "Cannot truncate file \"file\" to 11 bytes: only 10 bytes were written");
	EXPECT_EQ(writer.GetFileSize(), 10u);
}

TEST(BufferedFileWriter, NegativeFileSizeIsAnInternalError) {
	MemoryFileSystem fs;
	BufferedFileWriter writer(fs, "file");
	fs.report_negative_size = true;
	const std::string message =
	    "Information loss on integer cast: value -1 outside of target range [0, 18446744073709551615]";
	auto size_error = CaptureError([&]() { writer.GetFileSize(); });
	EXPECT_EQ(size_error.Type(), ExceptionType::INTERNAL);
	EXPECT_EQ(size_error.RawMessage(), message);
	auto truncate_error = CaptureError([&]() { writer.Truncate(0); });
	EXPECT_EQ(truncate_error.RawMessage(), message);
}

//===--------------------------------------------------------------------===//
// BufferedFileReader
//===--------------------------------------------------------------------===//
TEST(BufferedFileReader, OpensForReadingWithTheGivenLock) {
	MemoryFileSystem fs;
	fs.CreateFile("file", Pattern(3));
	BufferedFileReader reader(fs, "file");
	ASSERT_EQ(fs.opened_flags.size(), 1u);
	EXPECT_TRUE(fs.opened_flags[0].OpenForReading());
	EXPECT_FALSE(fs.opened_flags[0].OpenForWriting());
	EXPECT_EQ(fs.opened_flags[0].Lock(), FileLockType::READ_LOCK);
	EXPECT_EQ(fs.opened_flags[0].Compression(), FileCompressionType::UNCOMPRESSED);
}

TEST(BufferedFileReader, ReadsToTheEndAndNoFurther) {
	MemoryFileSystem fs;
	auto contents = Pattern(10);
	fs.CreateFile("file", contents);
	BufferedFileReader reader(fs, "file");
	EXPECT_FALSE(reader.Finished());
	data_t target[10];
	reader.ReadData(target, 10);
	EXPECT_EQ(Bytes(target, target + 10), contents);
	EXPECT_TRUE(reader.Finished());
	EXPECT_EQ(reader.CurrentOffset(), 10u);

	data_t extra;
	auto error = CaptureError([&]() { reader.ReadData(&extra, 1); });
	EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
	EXPECT_EQ(error.RawMessage(), "not enough data in file to deserialize result");
}

TEST(BufferedFileReader, ReadsAcrossBufferBoundaries) {
	MemoryFileSystem fs;
	auto contents = Pattern(10000);
	fs.CreateFile("file", contents);
	BufferedFileReader reader(fs, "file");
	Bytes result;
	for (idx_t size : {1, 4095, 4097, 1, 1806}) {
		Bytes piece(size);
		reader.ReadData(piece.data(), size);
		result.insert(result.end(), piece.begin(), piece.end());
		EXPECT_EQ(reader.CurrentOffset(), result.size());
	}
	EXPECT_EQ(result, contents);
	EXPECT_TRUE(reader.Finished());
	// Only whole-buffer requests reached the file.
	for (auto request : fs.read_calls) {
		EXPECT_EQ(request, BufferedFileReader::FILE_BUFFER_SIZE);
	}
}

TEST(BufferedFileReader, ReadPastTheEndKeepsTheBytesBeforeIt) {
	MemoryFileSystem fs;
	fs.CreateFile("file", Pattern(5));
	BufferedFileReader reader(fs, "file");
	Bytes target(8, 0);
	auto error = CaptureError([&]() { reader.ReadData(target.data(), 8); });
	EXPECT_EQ(error.RawMessage(), "not enough data in file to deserialize result");
	EXPECT_EQ(Bytes(target.begin(), target.begin() + 5), Pattern(5));
}

TEST(BufferedFileReader, ZeroByteReadDoesNotTouchTheFile) {
	MemoryFileSystem fs;
	fs.CreateFile("file", Bytes());
	BufferedFileReader reader(fs, "file");
	EXPECT_TRUE(reader.Finished());
	reader.ReadData(nullptr, 0);
	EXPECT_TRUE(fs.read_calls.empty());
}

TEST(BufferedFileReader, SeekAndReset) {
	MemoryFileSystem fs;
	auto contents = Pattern(9000);
	fs.CreateFile("file", contents);
	BufferedFileReader reader(fs, "file");
	data_t target[16];
	reader.ReadData(target, 16);

	reader.Seek(5000);
	reader.ReadData(target, 16);
	EXPECT_EQ(Bytes(target, target + 16), Bytes(contents.begin() + 5000, contents.begin() + 5016));
	EXPECT_EQ(reader.CurrentOffset(), 5016u);

	reader.Reset();
	EXPECT_EQ(reader.CurrentOffset(), 0u);
	reader.ReadData(target, 16);
	EXPECT_EQ(Bytes(target, target + 16), Bytes(contents.begin(), contents.begin() + 16));
}

TEST(BufferedFileReader, TakesOverAnOpenHandle) {
	MemoryFileSystem fs;
	fs.CreateFile("file", Pattern(20));
	auto handle = fs.OpenFile("file", FileFlags::FILE_FLAGS_READ);
	BufferedFileReader reader(fs, std::move(handle));
	data_t target[20];
	reader.ReadData(target, 20);
	EXPECT_TRUE(reader.Finished());
}

TEST(BufferedFileReader, NegativeFileSizeIsAnInternalError) {
	MemoryFileSystem fs;
	fs.CreateFile("file", Pattern(3));
	fs.report_negative_size = true;
	auto error = CaptureError([&]() { BufferedFileReader reader(fs, "file"); });
	EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
	EXPECT_EQ(error.RawMessage(),
	          "Information loss on integer cast: value -1 outside of target range [0, 18446744073709551615]");
}

//===--------------------------------------------------------------------===//
// Serializing through files
//===--------------------------------------------------------------------===//
struct FileRecord {
	std::string name;
	vector<uint64_t> numbers;

	void Serialize(Serializer &serializer) const {
		serializer.WritePropertyWithDefault(100, "name", name);
		serializer.WritePropertyWithDefault(101, "numbers", numbers);
	}
	static unique_ptr<FileRecord> Deserialize(Deserializer &deserializer) {
		auto result = make_uniq<FileRecord>();
		deserializer.ReadPropertyWithDefault(100, "name", result->name);
		deserializer.ReadPropertyWithDefault(101, "numbers", result->numbers);
		return result;
	}
};

TEST(BufferedFileReader, ObjectsRoundTripThroughAFile) {
	MemoryFileSystem fs;
	FileRecord record;
	record.name = std::string(5000, 'n');
	for (uint64_t i = 0; i < 3000; i++) {
		record.numbers.push_back(i * i);
	}
	{
		BufferedFileWriter writer(fs, "record");
		BinarySerializer::Serialize(record, writer);
		writer.Close();
	}
	BufferedFileReader reader(fs, "record");
	auto result = BinaryDeserializer::Deserialize<FileRecord>(reader);
	EXPECT_TRUE(reader.Finished());
	EXPECT_EQ(result->name, record.name);
	EXPECT_EQ(result->numbers, record.numbers);
}

TEST(BufferedFileReader, TruncatedRecordIsASerializationError) {
	MemoryFileSystem fs;
	FileRecord record;
	record.name = "abc";
	{
		BufferedFileWriter writer(fs, "record");
		BinarySerializer::Serialize(record, writer);
		writer.Close();
	}
	fs.Contents("record").resize(fs.Contents("record").size() - 3);
	BufferedFileReader reader(fs, "record");
	auto error = CaptureError([&]() { BinaryDeserializer::Deserialize<FileRecord>(reader); });
	EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
	EXPECT_EQ(error.RawMessage(), "not enough data in file to deserialize result");
}

} // namespace
} // namespace vellum
