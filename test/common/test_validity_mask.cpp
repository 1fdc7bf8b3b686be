#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vellum {

namespace {

//! A mask of `rows` rows with a fixed pseudo-random pattern of NULLs.
ValidityMask RandomMask(idx_t rows, uint32_t seed) {
	ValidityMask mask(rows);
	mask.Initialize(rows);
	std::mt19937 random(seed);
	for (idx_t row = 0; row < rows; row++) {
		if (random() % 3 == 0) {
			mask.SetInvalid(row);
		}
	}
	return mask;
}

std::vector<bool> Rows(const ValidityMask &mask, idx_t rows) {
	std::vector<bool> result;
	for (idx_t row = 0; row < rows; row++) {
		result.push_back(mask.RowIsValid(row));
	}
	return result;
}

} // namespace

TEST(ValidityMask, DefaultMaskIsAllValidWithoutBitmap) {
	ValidityMask mask;
	EXPECT_TRUE(mask.AllValid());
	EXPECT_EQ(mask.GetData(), nullptr);
	EXPECT_EQ(mask.Capacity(), DEFAULT_VECTOR_CAPACITY);
	for (idx_t row : {idx_t(0), idx_t(63), idx_t(2047)}) {
		EXPECT_TRUE(mask.RowIsValid(row));
	}
	EXPECT_EQ(mask.CountValid(2048), 2048u);
	mask.SetValid(5);
	EXPECT_TRUE(mask.AllValid()) << "setting a row valid must not create a bitmap";
}

TEST(ValidityMask, SetInvalidCreatesBitmapForCapacity) {
	ValidityMask mask;
	mask.SetInvalid(100);
	ASSERT_FALSE(mask.AllValid());
	EXPECT_FALSE(mask.RowIsValid(100));
	EXPECT_EQ(mask.CountValid(2048), 2047u);
	mask.SetValid(100);
	EXPECT_TRUE(mask.RowIsValid(100));
	EXPECT_FALSE(mask.AllValid()) << "an existing bitmap is not inspected";

	ValidityMask small(70);
	small.SetInvalid(69);
	EXPECT_EQ(small.CountValid(70), 69u);
}

TEST(ValidityMask, SetAllInvalidLeavesLaterRowsOfTheEntry) {
	ValidityMask mask;
	mask.SetAllInvalid(70);
	for (idx_t row = 0; row < 128; row++) {
		SCOPED_TRACE(row);
		EXPECT_EQ(mask.RowIsValid(row), row >= 70);
	}
	ValidityMask empty;
	empty.SetAllInvalid(0);
	EXPECT_FALSE(empty.AllValid());
	EXPECT_EQ(empty.CountValid(2048), 2048u);

	ValidityMask aligned;
	aligned.SetAllInvalid(128);
	EXPECT_EQ(aligned.CountValid(192), 64u);
}

TEST(ValidityMask, SetAllValidAndRangeInvalid) {
	ValidityMask mask;
	mask.SetAllInvalid(200);
	mask.SetAllValid(70);
	EXPECT_EQ(mask.CountValid(200), 70u);
	EXPECT_FALSE(mask.RowIsValid(70));

	ValidityMask range;
	// entries 1 and 2 cleared; entry 3 is the last one for 200 rows and lies past the end entry
	range.SetRangeInvalid(200, 1, 3);
	EXPECT_TRUE(range.RowIsValid(63));
	EXPECT_FALSE(range.RowIsValid(64));
	EXPECT_FALSE(range.RowIsValid(191));
	EXPECT_TRUE(range.RowIsValid(192));
}

TEST(ValidityMask, CopiesShareButCopyIsPrivate) {
	ValidityMask original;
	original.SetInvalid(3);
	ValidityMask shared = original;
	shared.SetInvalid(4);
	EXPECT_FALSE(original.RowIsValid(4)) << "a plain copy shares the bitmap";

	ValidityMask initialized;
	initialized.Initialize(original);
	EXPECT_EQ(initialized.GetData(), original.GetData());

	ValidityMask copy;
	copy.Copy(original, 100);
	EXPECT_NE(copy.GetData(), original.GetData());
	EXPECT_EQ(copy.Capacity(), 100u);
	copy.SetInvalid(5);
	EXPECT_TRUE(original.RowIsValid(5));
	EXPECT_FALSE(copy.RowIsValid(3));

	ValidityMask from_valid;
	from_valid.SetInvalid(1);
	from_valid.Copy(ValidityMask(), 10);
	EXPECT_TRUE(from_valid.AllValid());
}

TEST(ValidityMask, ResizeNeverShrinksAndKeepsRows) {
	ValidityMask without_bitmap;
	without_bitmap.Resize(1000);
	EXPECT_EQ(without_bitmap.Capacity(), 2048u);
	without_bitmap.Resize(5000);
	EXPECT_EQ(without_bitmap.Capacity(), 5000u);
	EXPECT_TRUE(without_bitmap.AllValid());
	without_bitmap.SetInvalid(4999);
	EXPECT_FALSE(without_bitmap.RowIsValid(4999));

	ValidityMask mask;
	mask.SetAllInvalid(2048);
	ValidityMask other_holder = mask;
	mask.Resize(4096);
	EXPECT_EQ(mask.Capacity(), 4096u);
	EXPECT_EQ(mask.CountValid(2048), 0u);
	for (idx_t row = 2048; row < 4096; row++) {
		ASSERT_TRUE(mask.RowIsValid(row)) << row;
	}
	mask.SetValid(0);
	EXPECT_FALSE(other_holder.RowIsValid(0)) << "other holders keep the old bitmap";
}

TEST(ValidityMask, CombineAndsOrShares) {
	ValidityMask with_bitmap;
	with_bitmap.SetInvalid(1);
	auto old_data = with_bitmap.GetData();
	with_bitmap.Combine(ValidityMask(), 2048);
	EXPECT_EQ(with_bitmap.GetData(), old_data) << "AND with all-valid changes nothing";

	ValidityMask all_valid;
	all_valid.Combine(with_bitmap, 2048);
	EXPECT_EQ(all_valid.GetData(), with_bitmap.GetData()) << "an all-valid mask shares the other bitmap";

	auto left = RandomMask(300, 1);
	auto right = RandomMask(300, 2);
	auto left_rows = Rows(left, 300);
	ValidityMask left_holder = left;
	left.Combine(right, 300);
	EXPECT_EQ(left.Capacity(), 300u);
	for (idx_t row = 0; row < 300; row++) {
		ASSERT_EQ(left.RowIsValid(row), left_rows[row] && right.RowIsValid(row)) << row;
	}
	EXPECT_EQ(Rows(left_holder, 300), left_rows) << "the old bitmap is only read";
}

TEST(ValidityMask, SliceSharesAtZeroAndCopiesOtherwise) {
	auto source = RandomMask(256, 3);
	ValidityMask at_zero;
	at_zero.Slice(source, 0, 100);
	EXPECT_EQ(at_zero.GetData(), source.GetData());

	ValidityMask at_one;
	at_one.Slice(source, 1, 100);
	EXPECT_EQ(at_one.Capacity(), 100u);
	for (idx_t row = 0; row < 100; row++) {
		ASSERT_EQ(at_one.RowIsValid(row), source.RowIsValid(row + 1)) << row;
	}
	bool before = at_one.RowIsValid(0);
	if (before) {
		source.SetInvalid(1);
	} else {
		source.SetValid(1);
	}
	EXPECT_EQ(at_one.RowIsValid(0), before) << "a slice at an offset is a private copy";

	ValidityMask target(77);
	target.SetInvalid(2);
	target.Slice(ValidityMask(), 5, 10);
	EXPECT_TRUE(target.AllValid());
	EXPECT_EQ(target.Capacity(), 77u);
}

TEST(ValidityMask, SliceInPlaceMatchesRowByRowCopy) {
	struct Case {
		idx_t source_offset;
		idx_t target_offset;
		idx_t count;
	};
	std::vector<Case> cases = {{64, 0, 100}, {10, 0, 100}, {0, 0, 64}, {0, 64, 200}, {128, 64, 37},
	                           {10, 64, 64}, {3, 5, 200},  {0, 7, 1},  {70, 0, 0},   {63, 0, 65}};
	auto source = RandomMask(512, 4);
	for (auto &test_case : cases) {
		SCOPED_TRACE("source " + std::to_string(test_case.source_offset) + " target " +
		             std::to_string(test_case.target_offset) + " count " + std::to_string(test_case.count));
		auto target = RandomMask(512, 5);
		auto before = Rows(target, 512);
		target.SliceInPlace(source, test_case.target_offset, test_case.source_offset, test_case.count);
		for (idx_t row = 0; row < 512; row++) {
			bool in_range = row >= test_case.target_offset && row < test_case.target_offset + test_case.count;
			bool expected = in_range ? source.RowIsValid(row - test_case.target_offset + test_case.source_offset)
			                         : static_cast<bool>(before[row]);
			ASSERT_EQ(target.RowIsValid(row), expected) << "row " << row;
		}
	}
}

TEST(ValidityMask, CopyFromAllValidSourceMakesRowsValid) {
	struct Case {
		idx_t source_offset;
		idx_t target_offset;
	};
	for (auto test_case : {Case {0, 0}, Case {64, 128}, Case {3, 0}, Case {0, 5}, Case {7, 9}}) {
		SCOPED_TRACE(std::to_string(test_case.source_offset) + "/" + std::to_string(test_case.target_offset));
		ValidityMask target;
		target.SetAllInvalid(512);
		target.SliceInPlace(ValidityMask(), test_case.target_offset, test_case.source_offset, 100);
		EXPECT_EQ(target.CountValid(512), 100u);

		ValidityMask sel_target;
		sel_target.SetAllInvalid(512);
		SelectionVector identity;
		sel_target.CopySel(ValidityMask(), identity, test_case.source_offset, test_case.target_offset, 100);
		EXPECT_EQ(sel_target.CountValid(512), 100u);
		EXPECT_TRUE(sel_target.RowIsValid(test_case.target_offset));
		EXPECT_TRUE(sel_target.RowIsValid(test_case.target_offset + 99));
	}
	ValidityMask untouched;
	untouched.SliceInPlace(ValidityMask(), 0, 0, 10);
	EXPECT_TRUE(untouched.AllValid()) << "no bitmap is made when both sides are all valid";
}

TEST(ValidityMask, CopySelFollowsTheSelection) {
	ValidityMask source;
	source.SetInvalid(0);
	source.SetInvalid(64);
	sel_t indexes[] = {64, 1, 0, 2};
	SelectionVector sel(indexes);
	ValidityMask target;
	// aligned offsets, but with an index array the copy goes row by row
	target.CopySel(source, sel, 0, 64, 4);
	EXPECT_FALSE(target.RowIsValid(64));
	EXPECT_TRUE(target.RowIsValid(65));
	EXPECT_FALSE(target.RowIsValid(66));
	EXPECT_TRUE(target.RowIsValid(67));
	EXPECT_EQ(target.CountValid(2048), 2046u);

	ValidityMask neither;
	neither.CopySel(ValidityMask(), sel, 0, 0, 4);
	EXPECT_TRUE(neither.AllValid());
}

TEST(ValidityMask, TextForm) {
	ValidityMask mask(4);
	mask.SetInvalid(2);
	EXPECT_EQ(mask.ToString(4), "Validity Mask (4) [..X.]");
	EXPECT_EQ(ValidityMask().ToString(3), "Validity Mask (3) [...]");
	EXPECT_EQ(mask.ToString(), "Validity Mask (4) [..X.]");
	EXPECT_TRUE(ValidityMask::IsAligned(0));
	EXPECT_TRUE(ValidityMask::IsAligned(128));
	EXPECT_FALSE(ValidityMask::IsAligned(100));
}

TEST(ValidityMask, ValidityDataAndNarrowEntries) {
	ValidityData data(65);
	EXPECT_EQ(ValidityData::EntryCount(65), 2u);
	EXPECT_EQ(data.owned_data.get()[0], ~validity_t(0));
	EXPECT_EQ(data.owned_data.get()[1], ~validity_t(0));

	validity_t words[] = {0x5, 0x7};
	ValidityData copied(words, 64);
	EXPECT_EQ(copied.owned_data.get()[0], 0x5u);

	TemplatedValidityMask<uint8_t> narrow;
	narrow.SetAllInvalid(10);
	EXPECT_EQ(narrow.CountValid(16), 6u);
	EXPECT_FALSE(narrow.RowIsValid(9));
	EXPECT_TRUE(narrow.RowIsValid(10));
	narrow.SetAllValid(12);
	EXPECT_EQ(narrow.CountValid(16), 16u);
}

} // namespace vellum
