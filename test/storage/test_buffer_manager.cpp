#include "../helpers/error_capture.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace vellum {

TEST(FileBuffer, SizesAreWholePagesExceptTinyBuffers) {
	auto &allocator = Allocator::DefaultAllocator();
	struct Case {
		const char *name;
		FileBufferType type;
		idx_t requested;
		idx_t header;
		idx_t allocation;
		idx_t payload;
	};
	for (auto &test_case : {Case {"block of a full page run", FileBufferType::BLOCK, 262136, 8, 262144, 262136},
	                        Case {"small managed buffer", FileBufferType::MANAGED_BUFFER, 100, 8, 4096, 4088},
	                        Case {"tiny buffer", FileBufferType::TINY_BUFFER, 100, 8, 100, 100},
	                        Case {"nothing requested", FileBufferType::MANAGED_BUFFER, 0, 8, 0, 0}}) {
		SCOPED_TRACE(test_case.name);
		FileBuffer buffer(allocator, test_case.type, test_case.requested, test_case.header);
		EXPECT_EQ(buffer.AllocSize(), test_case.allocation);
		EXPECT_EQ(buffer.Size(), test_case.payload);
		if (test_case.payload > 0) {
			EXPECT_EQ(buffer.Buffer(), buffer.InternalBuffer() + (test_case.allocation - test_case.payload));
		}
	}

	FileBuffer source(allocator, FileBufferType::MANAGED_BUFFER, 100, 8);
	memset(source.Buffer(), 7, source.Size());
	auto memory = source.InternalBuffer();
	FileBuffer taken(source, FileBufferType::BLOCK, 8);
	EXPECT_EQ(taken.InternalBuffer(), memory);
	EXPECT_EQ(taken.Buffer()[0], 7);
	EXPECT_EQ(source.InternalBuffer(), nullptr) << "the source is left owning nothing";
	EXPECT_EQ(source.AllocSize(), 0u);
	taken.Clear();
	EXPECT_EQ(taken.InternalBuffer()[0], 0);
}

TEST(StandardBufferManager, PinsAndUnpinsInMemoryBuffers) {
	auto db = OpenTestInstance();
	auto &buffer_manager = db->GetBufferManager();
	EXPECT_EQ(buffer_manager.GetBlockAllocSize(), 262144u);
	EXPECT_EQ(buffer_manager.GetBlockSize(), 262136u);

	auto pin = buffer_manager.Allocate(MemoryTag::COLUMN_DATA, 100, false);
	ASSERT_TRUE(pin.IsValid());
	auto block = pin.GetBlockHandle();
	EXPECT_EQ(block->BlockId(), FIRST_TRANSIENT_BLOCK_ID + 1);
	EXPECT_EQ(block->Readers(), 1);
	EXPECT_EQ(block->GetMemoryUsage(), 4096u);
	EXPECT_EQ(block->GetDestroyBufferUpon(), DestroyBufferUpon::BLOCK);
	EXPECT_GE(pin.GetFileBuffer().Size(), 100u);
	pin.Ptr()[99] = 42;

	auto second = buffer_manager.Pin(block);
	EXPECT_EQ(block->Readers(), 2);
	EXPECT_EQ(second.Ptr(), pin.Ptr());
	pin.Destroy();
	pin.Destroy();
	EXPECT_EQ(block->Readers(), 1) << "a second Destroy does nothing";
	second = BufferHandle();
	EXPECT_EQ(block->Readers(), 0);
	EXPECT_EQ(block->GetState(), BlockState::BLOCK_LOADED) << "an unpinned buffer stays in memory";

	block->SetDestroyBufferUpon(DestroyBufferUpon::UNPIN);
	auto third = buffer_manager.Pin(block);
	EXPECT_EQ(third.Ptr()[99], 42);
	third.Destroy();
	EXPECT_EQ(block->GetState(), BlockState::BLOCK_UNLOADED) << "UNPIN drops the data at the last unpin";
	EXPECT_FALSE(buffer_manager.Pin(block).IsValid()) << "dropped data cannot be pinned again";

	auto next = buffer_manager.AllocateTemporaryMemory(MemoryTag::HASH_TABLE, 10);
	EXPECT_EQ(next->BlockId(), FIRST_TRANSIENT_BLOCK_ID + 2);
	EXPECT_EQ(next->GetDestroyBufferUpon(), DestroyBufferUpon::EVICTION);
	EXPECT_EQ(next->Readers(), 0);

	BufferHandle empty;
	EXPECT_FALSE(empty.IsValid());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.Ptr(); }),
	          "Attempting to dereference an optional pointer that is not set");
}

TEST(StandardBufferManager, ReachedThroughTheClientContext) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	EXPECT_EQ(&BufferManager::GetBufferManager(context), &db->GetBufferManager());
	EXPECT_EQ(&BufferAllocator::Get(context), &db->GetBufferManager().GetBufferAllocator());
	EXPECT_EQ(BufferManager::GetAllocSize(1), 4096u);
	EXPECT_EQ(BufferManager::GetAllocSize(8192), 8192u);
	ClientContext without_database;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { BufferManager::GetBufferManager(without_database); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(StandardBufferManager, EnumNames) {
	EXPECT_STREQ(EnumUtil::ToChars(MemoryTag::COLUMN_DATA), "COLUMN_DATA");
	EXPECT_EQ(EnumUtil::FromString<MemoryTag>("external_file_cache"), MemoryTag::EXTERNAL_FILE_CACHE);
	EXPECT_STREQ(EnumUtil::ToChars(DestroyBufferUpon::UNPIN), "UNPIN");
	EXPECT_STREQ(EnumUtil::ToChars(ColumnDataAllocatorType::HYBRID), "HYBRID");
	EXPECT_EQ(EnumUtil::FromString<ColumnDataScanProperties>("DISALLOW_ZERO_COPY"),
	          ColumnDataScanProperties::DISALLOW_ZERO_COPY);
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&]() { EnumUtil::ToChars(static_cast<ColumnDataAllocatorType>(9)); }),
	          "Enum value: unrecognized enum value \"9\" for enum \"ColumnDataAllocatorType\"");
}

} // namespace vellum
