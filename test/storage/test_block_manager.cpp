#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/block.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/database_header.hpp"
#include "vellum/storage/in_memory_block_manager.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"
#include "vellum/storage/storage_info.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace vellum {

TEST(BlockManager, VerifiesBlockSizes) {
	struct Case {
		idx_t size;
		const char *message;
	};
	for (auto &test_case : {Case {16384, ""}, Case {262144, ""}, Case {65536, ""},
	                        Case {8192, "the block size must be greater or equal than the minimum block size of 16384, "
	                                    "got 8192"},
	                        Case {524288, "the block size must be lesser or equal than the maximum block size of "
	                                      "262144, got 524288"},
	                        Case {100000, "the block size must be a power of two, got 100000"}}) {
		SCOPED_TRACE(test_case.size);
		auto message = ErrorMessage<InvalidInputException>([&]() { Storage::VerifyBlockAllocSize(test_case.size); });
		EXPECT_EQ(message, *test_case.message ? test_case.message : NO_EXCEPTION_RAISED);
	}
	for (auto &test_case :
	     {Case {8, ""}, Case {40, ""}, Case {128, ""}, Case {12, "the block size must a multiple of 8, got 12"},
	      Case {0, "the block header size must be greater or equal than the default block header of 8, got 0"},
	      Case {136, "the block header size must be lesser or equal than the maximum block size of 128, got 136"}}) {
		SCOPED_TRACE(test_case.size);
		auto message = ErrorMessage<InvalidInputException>([&]() { Storage::VerifyBlockHeaderSize(test_case.size); });
		EXPECT_EQ(message, *test_case.message ? test_case.message : NO_EXCEPTION_RAISED);
	}
}

TEST(BlockManager, RegistryHandsOutOneHandlePerBlock) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	InMemoryBlockManager block_manager(db.GetBufferManager(), DEFAULT_BLOCK_ALLOC_SIZE, DEFAULT_BLOCK_HEADER_SIZE);
	auto first = block_manager.RegisterBlock(7);
	auto second = block_manager.RegisterBlock(7);
	EXPECT_EQ(first.get(), second.get());
	EXPECT_FALSE(first->IsLoaded());
	EXPECT_EQ(first->GetMemoryUsage(), DEFAULT_BLOCK_ALLOC_SIZE);
	first.reset();
	second.reset();
	auto third = block_manager.RegisterBlock(7);
	EXPECT_FALSE(third->IsLoaded());
	block_manager.UnregisterBlock(12345);
	EXPECT_EQ(block_manager.RegisterBlock(7).get(), third.get()) << "unregistering another id changes nothing";
}

TEST(BlockManager, InMemoryDatabasesRefuseFileIO) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	InMemoryBlockManager block_manager(db.GetBufferManager(), DEFAULT_BLOCK_ALLOC_SIZE, DEFAULT_BLOCK_HEADER_SIZE);
	EXPECT_TRUE(block_manager.InMemory());
	EXPECT_FALSE(block_manager.IsRemote());
	FileBuffer buffer(Allocator::DefaultAllocator(), FileBufferType::MANAGED_BUFFER, 100, 8);
	Block block(Allocator::DefaultAllocator(), 0, block_manager);
	struct Case {
		const char *operation;
		std::function<void()> call;
	};
	vector<Case> cases = {
	    {"ConvertBlock", [&]() { block_manager.ConvertBlock(0, buffer); }},
	    {"CreateBlock", [&]() { block_manager.CreateBlock(0, nullptr); }},
	    {"GetFreeBlockId", [&]() { block_manager.GetFreeBlockId(); }},
	    {"PeekFreeBlockId", [&]() { block_manager.PeekFreeBlockId(); }},
	    {"IsRootBlock", [&]() { block_manager.IsRootBlock(MetaBlockPointer()); }},
	    {"MarkBlockAsFree", [&]() { block_manager.MarkBlockAsFree(0); }},
	    {"MarkBlockAsUsed", [&]() { block_manager.MarkBlockAsUsed(0); }},
	    {"MarkBlockAsModified", [&]() { block_manager.MarkBlockAsModified(0); }},
	    {"IncreaseBlockReferenceCount", [&]() { block_manager.IncreaseBlockReferenceCount(0); }},
	    {"GetMetaBlock", [&]() { block_manager.GetMetaBlock(); }},
	    {"Read", [&]() { block_manager.Read(QueryContext(), block); }},
	    {"ReadBlocks", [&]() { block_manager.ReadBlocks(buffer, 0, 1); }},
	    {"Write", [&]() { block_manager.Write(buffer, 0); }},
	    {"Write with client context", [&]() { block_manager.Write(QueryContext(), buffer, 0); }},
	    {"WriteHeader", [&]() { block_manager.WriteHeader(QueryContext(), DatabaseHeader()); }},
	    {"TotalBlocks", [&]() { block_manager.TotalBlocks(); }},
	    {"FreeBlocks", [&]() { block_manager.FreeBlocks(); }},
	    {"FileSync", [&]() { block_manager.FileSync(); }},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.operation);
		EXPECT_EQ(ErrorMessage<InternalException>(test_case.call),
		          std::string("Cannot perform IO in in-memory database - ") + test_case.operation + "!");
	}
}

TEST(BlockManager, ConvertingABlockPinnedTwiceFails) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	InMemoryBlockManager block_manager(db.GetBufferManager(), DEFAULT_BLOCK_ALLOC_SIZE, DEFAULT_BLOCK_HEADER_SIZE);
	auto &buffer_manager = db.GetBufferManager();
	auto pin = buffer_manager.Allocate(MemoryTag::BASE_TABLE, &block_manager, false);
	auto block = pin.GetBlockHandle();
	auto second = buffer_manager.Pin(block);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          block_manager.ConvertToPersistent(QueryContext(), 3, block, std::move(pin));
	          }),
	          "BlockManager::ConvertToPersistent in destructive mode - cannot be called for block 3 as old_block has "
	          "multiple readers active");
	EXPECT_TRUE(block->IsLoaded()) << "the old block is unchanged";
}

} // namespace vellum
