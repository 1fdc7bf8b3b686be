#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#ifdef VELLUM_USE_JEMALLOC
#include "jemalloc_extension.hpp"
#include <jemalloc/jemalloc.h>
#endif

namespace vellum {

namespace {

//! Hooks that record their calls and hand out a fixed buffer.
struct RecordingData : public PrivateAllocatorData {
	idx_t allocations = 0;
	idx_t frees = 0;
	idx_t reallocations = 0;
	idx_t last_size = 0;
	bool fail = false;
	data_t buffer[64];
};

data_ptr_t RecordingAllocate(PrivateAllocatorData *private_data, idx_t size) {
	auto &data = static_cast<RecordingData &>(*private_data);
	data.allocations++;
	data.last_size = size;
	return data.fail ? nullptr : data.buffer;
}

void RecordingFree(PrivateAllocatorData *private_data, data_ptr_t, idx_t size) {
	auto &data = static_cast<RecordingData &>(*private_data);
	data.frees++;
	data.last_size = size;
}

data_ptr_t RecordingReallocate(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t, idx_t size) {
	auto &data = static_cast<RecordingData &>(*private_data);
	data.reallocations++;
	data.last_size = size;
	return data.fail ? nullptr : pointer;
}

} // namespace

class AllocatorTest : public ::testing::Test {
protected:
	void SetUp() override {
		auto owned = make_uniq<RecordingData>();
		data = owned.get();
		allocator = make_uniq<Allocator>(RecordingAllocate, RecordingFree, RecordingReallocate,
		                                 unique_ptr<PrivateAllocatorData>(owned.release()));
	}

	RecordingData *data = nullptr;
	unique_ptr<Allocator> allocator;
};

TEST_F(AllocatorTest, SizeLimitIsTwoToTheFortyEight) {
	EXPECT_EQ(allocator->AllocateData(281474976710655ULL), data->buffer);
	EXPECT_EQ(data->last_size, 281474976710655ULL);
	auto text = ErrorTextOf([&]() { allocator->AllocateData(281474976710656ULL); });
	EXPECT_NE(text.find("Requested allocation size of 281474976710656 is out of range - maximum allocation size is "
	                    "281474976710656"),
	          std::string::npos);
	EXPECT_EQ(data->allocations, 1u);
	text = ErrorTextOf([&]() { allocator->ReallocateData(data->buffer, 8, 281474976710656ULL); });
	EXPECT_NE(text.find("Requested re-allocation size of 281474976710656 is out of range - maximum allocation size "
	                    "is 281474976710656"),
	          std::string::npos);
	EXPECT_EQ(data->reallocations, 0u);
}

TEST_F(AllocatorTest, FailedHooksRaiseOutOfMemory) {
	data->fail = true;
	auto text = ErrorTextOf([&]() { allocator->AllocateData(100); });
	EXPECT_EQ(text.rfind("{\"exception_type\":\"Out of Memory\",\"exception_message\":\"Failed to allocate block of "
	                     "100 bytes (bad allocation)\\n\\nPossible solutions:",
	                     0),
	          0u);
	text = ErrorTextOf([&]() { allocator->ReallocateData(data->buffer, 100, 200); });
	EXPECT_NE(text.find("Failed to re-allocate block of 200 bytes (bad allocation)"), std::string::npos);
}

TEST_F(AllocatorTest, NullPointersCallNoHook) {
	EXPECT_EQ(allocator->ReallocateData(nullptr, 0, 100), nullptr);
	allocator->FreeData(nullptr, 10);
	EXPECT_EQ(data->reallocations + data->frees + data->allocations, 0u);
	allocator->AllocateData(0);
	EXPECT_EQ(data->last_size, 0u);
}

TEST_F(AllocatorTest, AllocatedDataFreesOnceThroughItsAllocator) {
	{
		AllocatedData handle(*allocator, allocator->AllocateData(48), 48);
		EXPECT_EQ(handle.GetSize(), 48u);
		AllocatedData moved(std::move(handle));
		EXPECT_EQ(handle.get(), nullptr);
		EXPECT_EQ(handle.GetSize(), 0u);
		EXPECT_EQ(moved.GetSize(), 48u);
		handle.Reset();
		EXPECT_EQ(data->frees, 0u);
	}
	EXPECT_EQ(data->frees, 1u);
	EXPECT_EQ(data->last_size, 48u);

	AllocatedData first(*allocator, allocator->AllocateData(8), 8);
	AllocatedData second(*allocator, allocator->AllocateData(16), 16);
	second = std::move(first);
	EXPECT_EQ(second.GetSize(), 8u);
	EXPECT_EQ(first.GetSize(), 16u);
	first.Reset();
	EXPECT_EQ(data->frees, 2u);
	EXPECT_EQ(data->last_size, 16u);
	first.Reset();
	EXPECT_EQ(data->frees, 2u);

	EXPECT_NE(ErrorTextOf([&]() {
		          AllocatedData bad(*allocator, nullptr, 4);
	          }).find("AllocatedData object constructed with nullptr"),
	          std::string::npos);
	AllocatedData empty;
	EXPECT_FALSE(empty.IsSet());
	empty.Reset();
}

TEST(DefaultAllocator, AllocatesReallocatesAndFrees) {
	auto &allocator = Allocator::DefaultAllocator();
	EXPECT_EQ(&allocator, Allocator::DefaultAllocatorReference().get());
	auto zero = allocator.AllocateData(0);
	ASSERT_NE(zero, nullptr);
	allocator.FreeData(zero, 0);

	auto block = allocator.AllocateData(100);
	memset(block, 7, 100);
	block = allocator.ReallocateData(block, 100, 100000);
	EXPECT_EQ(block[99], 7);
	block = allocator.ReallocateData(block, 100000, 10);
	EXPECT_EQ(block[9], 7);
	allocator.FreeData(block, 10);

	Allocator own;
	AllocatedData handle(own, own.AllocateData(4096), 4096);
	EXPECT_TRUE(handle.IsSet());
}

TEST(DefaultAllocator, HeapTrimsAreThrottled) {
	std::this_thread::sleep_for(std::chrono::milliseconds(110));
	EXPECT_TRUE(Allocator::MallocTrim(0));
	EXPECT_FALSE(Allocator::MallocTrim(0));
	// the controls never fail, whatever the allocator supports
	Allocator::FlushAll();
	Allocator::ThreadFlush(false, 0, 4);
	Allocator::ThreadFlush(true, 0, 4);
	Allocator::ThreadIdle();
}

#ifdef VELLUM_USE_JEMALLOC
TEST(JemallocBinding, NameVersionAndControls) {
	JemallocExtension extension;
	EXPECT_EQ(extension.Name(), "jemalloc");
	EXPECT_EQ(extension.Version(), "r1.4.3");
	EXPECT_TRUE(Allocator::SupportsFlush());
	ASSERT_TRUE(Allocator::DecayDelay().IsValid());
	EXPECT_EQ(Allocator::DecayDelay().GetIndex(), 1u);
	EXPECT_GE(vellum_malloc_ncpus(), 1u);

	// a flush with threshold 0 always flushes and resets the thread's peak
	void *block = mallocx(1 << 20, 0);
	dallocx(block, 0);
	JemallocExtension::ThreadFlush(0);
	uint64_t peak = 0;
	size_t size = sizeof(peak);
	ASSERT_EQ(mallctl("thread.peak.read", &peak, &size, nullptr, 0), 0);
	EXPECT_LT(peak, uint64_t(1) << 20);

	Allocator::SetBackgroundThreads(true);
	bool enabled = false;
	size = sizeof(enabled);
	ASSERT_EQ(mallctl("background_thread", &enabled, &size, nullptr, 0), 0);
	EXPECT_TRUE(enabled);
	Allocator::SetBackgroundThreads(false);
	ASSERT_EQ(mallctl("background_thread", &enabled, &size, nullptr, 0), 0);
	EXPECT_FALSE(enabled);
}

TEST(JemallocBinding, StartupOptions) {
	unsigned narenas = 0;
	size_t size = sizeof(narenas);
	ASSERT_EQ(mallctl("opt.narenas", &narenas, &size, nullptr, 0), 0);
	size_t oversize = 0;
	size = sizeof(oversize);
	ASSERT_EQ(mallctl("opt.oversize_threshold", &oversize, &size, nullptr, 0), 0);
	ssize_t dirty = 0;
	size = sizeof(dirty);
	ASSERT_EQ(mallctl("opt.dirty_decay_ms", &dirty, &size, nullptr, 0), 0);
	ssize_t muzzy = 0;
	ASSERT_EQ(mallctl("opt.muzzy_decay_ms", &muzzy, &size, nullptr, 0), 0);
	if (getenv("VELLUM_JE_MALLOC_CONF") || getenv("MALLOC_CONF")) {
		GTEST_SKIP() << "jemalloc options overridden by the environment";
	}
	EXPECT_EQ(narenas, static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
	EXPECT_EQ(oversize, 268435456u);
	EXPECT_EQ(dirty, 1000);
	EXPECT_EQ(muzzy, 1000);
}
#endif

} // namespace vellum
