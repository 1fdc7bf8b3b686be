#include "vellum/common/allocator.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/serializer/memory_stream.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vellum {
namespace {

std::vector<data_t> Bytes(idx_t count, data_t first = 0) {
	std::vector<data_t> result(count);
	for (idx_t i = 0; i < count; i++) {
		result[i] = static_cast<data_t>(first + i);
	}
	return result;
}

TEST(MemoryStream, OwnedBufferGrowsByDoubling) {
	struct Case {
		const char *name;
		std::vector<idx_t> writes;
		idx_t expected_capacity;
	};
	const Case cases[] = {
	    {"exactly the capacity", {512}, 512},
	    {"one byte more", {512, 1}, 1024},
	    {"513 in one write", {513}, 1024},
	    {"5000 in one write", {5000}, 8192},
	    {"many small writes", {100, 100, 100, 100, 100, 100}, 1024},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		MemoryStream stream(512);
		std::vector<data_t> written;
		for (auto size : test_case.writes) {
			auto bytes = Bytes(size, static_cast<data_t>(written.size()));
			stream.WriteData(bytes.data(), size);
			written.insert(written.end(), bytes.begin(), bytes.end());
		}
		EXPECT_EQ(stream.GetCapacity(), test_case.expected_capacity);
		EXPECT_EQ(stream.GetPosition(), written.size());
		// Growing keeps what was written before.
		EXPECT_EQ(memcmp(stream.GetData(), written.data(), written.size()), 0);
	}
}

TEST(MemoryStream, CallerBufferNeverGrows) {
	data_t buffer[16];
	MemoryStream stream(buffer, sizeof(buffer));
	auto bytes = Bytes(16);
	stream.WriteData(bytes.data(), 16);
	EXPECT_EQ(stream.GetData(), buffer);
	EXPECT_EQ(memcmp(buffer, bytes.data(), 16), 0);

	auto error = CaptureError([&]() { stream.WriteData(bytes.data(), 1); });
	EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
	EXPECT_EQ(error.RawMessage(), "Failed to serialize: not enough space in buffer to fulfill write request");
	// Nothing was written and the position did not move.
	EXPECT_EQ(stream.GetPosition(), 16u);
	EXPECT_EQ(stream.GetCapacity(), 16u);
}

TEST(MemoryStream, ReadsAreBoundedByCapacityNotByWrittenBytes) {
	MemoryStream stream(512);
	auto bytes = Bytes(10, 1);
	stream.WriteData(bytes.data(), 10);
	stream.Rewind();

	data_t target[513];
	stream.ReadData(target, 20);
	EXPECT_EQ(memcmp(target, bytes.data(), 10), 0);
	EXPECT_EQ(stream.GetPosition(), 20u);

	stream.Rewind();
	auto error = CaptureError([&]() { stream.ReadData(target, 513); });
	EXPECT_EQ(error.Type(), ExceptionType::SERIALIZATION);
	EXPECT_EQ(error.RawMessage(), "Failed to deserialize: not enough data in buffer to fulfill read request");
	EXPECT_EQ(stream.GetPosition(), 0u);
}

TEST(MemoryStream, HugeRequestsFailWithoutOverflow) {
	data_t buffer[8] = {};
	MemoryStream stream(buffer, sizeof(buffer));
	stream.SetPosition(4);
	data_t target[8];
	// position + size would wrap around to a small number.
	auto read_error = CaptureError([&]() { stream.ReadData(target, ~idx_t(0) - 2); });
	EXPECT_EQ(read_error.RawMessage(), "Failed to deserialize: not enough data in buffer to fulfill read request");
	auto write_error = CaptureError([&]() { stream.WriteData(target, ~idx_t(0) - 2); });
	EXPECT_EQ(write_error.RawMessage(), "Failed to serialize: not enough space in buffer to fulfill write request");

	// A position set beyond the capacity is not a valid place to read from.
	stream.SetPosition(100);
	auto beyond_error = CaptureError([&]() { stream.ReadData(target, 0); });
	EXPECT_EQ(beyond_error.Type(), ExceptionType::SERIALIZATION);
}

TEST(MemoryStream, WriteRewindReadRoundTrip) {
	MemoryStream stream(4);
	stream.Write<uint32_t>(0xDEADBEEF);
	stream.Write<uint16_t>(0x1234);
	stream.Write<double>(2.5);
	EXPECT_EQ(stream.GetPosition(), 14u);
	// Machine order is little-endian.
	EXPECT_EQ(stream.GetData()[0], 0xEF);
	EXPECT_EQ(stream.GetData()[4], 0x34);
	stream.Rewind();
	EXPECT_EQ(stream.Read<uint32_t>(), 0xDEADBEEFu);
	EXPECT_EQ(stream.Read<uint16_t>(), 0x1234);
	EXPECT_EQ(stream.Read<double>(), 2.5);
}

TEST(MemoryStream, ZeroByteRequestsAlwaysSucceed) {
	MemoryStream stream(data_ptr_t(nullptr), 0);
	stream.WriteData(nullptr, 0);
	stream.ReadData(nullptr, 0);
	EXPECT_EQ(stream.GetPosition(), 0u);

	// An owned stream of capacity 0 grows on its first write.
	MemoryStream owned(idx_t(0));
	data_t byte = 7;
	owned.WriteData(&byte, 1);
	EXPECT_GE(owned.GetCapacity(), 1u);
	owned.Rewind();
	EXPECT_EQ(owned.Read<data_t>(), 7);
}

TEST(MemoryStream, MoveTransfersTheBuffer) {
	MemoryStream source(64);
	source.Write<uint64_t>(42);
	auto buffer = source.GetData();

	MemoryStream moved(std::move(source));
	EXPECT_EQ(moved.GetData(), buffer);
	EXPECT_EQ(moved.GetPosition(), 8u);
	EXPECT_EQ(moved.GetCapacity(), 64u);
	EXPECT_EQ(source.GetData(), nullptr);
	EXPECT_EQ(source.GetPosition(), 0u);
	EXPECT_EQ(source.GetCapacity(), 0u);

	MemoryStream target(16);
	target = std::move(moved);
	EXPECT_EQ(target.GetData(), buffer);
	EXPECT_EQ(target.GetPosition(), 8u);
	// Still owned: it grows.
	auto bytes = Bytes(100);
	target.WriteData(bytes.data(), 100);
	EXPECT_EQ(target.GetCapacity(), 128u);
	target.Rewind();
	EXPECT_EQ(target.Read<uint64_t>(), 42u);

	auto &self = target;
	target = std::move(self);
	EXPECT_EQ(target.GetPosition(), 8u);
	EXPECT_EQ(target.GetCapacity(), 128u);
}

TEST(MemoryStream, ReleasedBufferBelongsToTheCaller) {
	auto &allocator = Allocator::DefaultAllocator();
	data_ptr_t buffer;
	idx_t capacity;
	{
		MemoryStream stream(allocator, 32);
		stream.Write<uint32_t>(99);
		buffer = stream.GetData();
		capacity = stream.GetCapacity();
		stream.Release();
		// Released: it behaves like a stream on a caller's buffer.
		auto bytes = Bytes(64);
		auto error = CaptureError([&]() { stream.WriteData(bytes.data(), 64); });
		EXPECT_EQ(error.RawMessage(), "Failed to serialize: not enough space in buffer to fulfill write request");
	}
	uint32_t value;
	memcpy(&value, buffer, sizeof(value));
	EXPECT_EQ(value, 99u);
	allocator.FreeData(buffer, capacity);
}

} // namespace
} // namespace vellum
