#include "vellum/common/allocator.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace vellum {

TEST(ArenaAllocator, ChunksDoubleUpToTheCap) {
	ArenaAllocator arena(Allocator::DefaultAllocator(), 2048);
	EXPECT_TRUE(arena.IsEmpty());
	arena.Allocate(1);
	EXPECT_EQ(arena.GetHead()->capacity, 4096u);
	EXPECT_EQ(arena.AllocationSize(), 4096u);

	ArenaAllocator large(Allocator::DefaultAllocator(), 2048);
	large.Allocate(10000);
	EXPECT_EQ(large.GetHead()->capacity, 16384u);

	ArenaAllocator capped(Allocator::DefaultAllocator(), 16ULL * 1024 * 1024);
	capped.Allocate(1);
	EXPECT_EQ(capped.GetHead()->capacity, 16ULL * 1024 * 1024);
	capped.Allocate(20ULL * 1024 * 1024);
	EXPECT_EQ(capped.GetHead()->capacity, 32ULL * 1024 * 1024);
	EXPECT_EQ(capped.GetTail()->capacity, 16ULL * 1024 * 1024);
}

TEST(ArenaAllocator, AlignmentAndPadding) {
	ArenaAllocator arena(Allocator::DefaultAllocator());
	auto first = arena.Allocate(3);
	auto second = arena.AllocateAligned(5);
	EXPECT_EQ(second, first + 8);
	EXPECT_EQ(arena.GetHead()->used, 16u);
	EXPECT_EQ(arena.SizeInBytes(), 16u) << "padding counts as handed out";
}

TEST(ArenaAllocator, ReallocateInPlaceOrByCopy) {
	ArenaAllocator arena(Allocator::DefaultAllocator());
	auto older = arena.Allocate(4);
	memcpy(older, "abcd", 4);
	auto newest = arena.Allocate(8);
	EXPECT_EQ(arena.Reallocate(newest, 8, 16), newest) << "the newest allocation grows in place";
	EXPECT_EQ(arena.Reallocate(newest, 16, 2), newest);
	EXPECT_EQ(arena.GetHead()->used, 6u) << "shrinking gives the bytes back";
	auto moved = arena.Reallocate(older, 4, 6);
	EXPECT_NE(moved, older);
	EXPECT_EQ(memcmp(moved, "abcd", 4), 0);
}

TEST(ArenaAllocator, ResetDestroyAndMove) {
	ArenaAllocator arena(Allocator::DefaultAllocator());
	arena.Allocate(3000);
	arena.Allocate(6000);
	auto head_data = arena.GetHead()->data.get();
	arena.Reset();
	EXPECT_EQ(arena.SizeInBytes(), 0u);
	EXPECT_EQ(arena.AllocationSize(), 0u);
	EXPECT_EQ(arena.GetHead(), arena.GetTail());
	EXPECT_EQ(arena.Allocate(10), head_data) << "the kept chunk is reused";

	ArenaAllocator target(Allocator::DefaultAllocator());
	target.Allocate(5);
	auto size = arena.SizeInBytes();
	auto allocation = arena.AllocationSize();
	arena.Move(target);
	EXPECT_TRUE(arena.IsEmpty());
	EXPECT_EQ(target.SizeInBytes(), size);
	EXPECT_EQ(target.AllocationSize(), allocation);
	target.Destroy();
	EXPECT_TRUE(target.IsEmpty());
	EXPECT_EQ(target.AllocationSize(), 0u);
}

} // namespace vellum
