#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

namespace {

std::vector<sel_t> Entries(const shared_ptr<SelectionData> &data, idx_t count) {
	auto indexes = reinterpret_cast<const sel_t *>(data->owned_data.get());
	return std::vector<sel_t>(indexes, indexes + count);
}

} // namespace

TEST(SelectionVector, DefaultIsTheIdentity) {
	SelectionVector identity;
	EXPECT_FALSE(identity.IsSet());
	EXPECT_EQ(identity.GetData(), nullptr);
	for (idx_t i : {idx_t(0), idx_t(7), idx_t(4095)}) {
		EXPECT_EQ(identity.GetIndex(i), i);
	}
	auto incremental = FlatVector::IncrementalSelectionVector();
	EXPECT_EQ(incremental->GetData(), nullptr);
	EXPECT_EQ(incremental, FlatVector::IncrementalSelectionVector());
}

TEST(SelectionVector, OwnedBorrowedAndSharedIndexes) {
	sel_t borrowed[] = {4, 2};
	SelectionVector view(borrowed);
	EXPECT_EQ(view.GetIndex(0), 4u);
	EXPECT_EQ(view.GetSelectionData(), nullptr);

	SelectionVector owned(3);
	ASSERT_NE(owned.GetSelectionData(), nullptr);
	owned.SetIndex(0, 9);
	SelectionVector sharing(owned.GetSelectionData());
	sharing.SetIndex(1, 8);
	EXPECT_EQ(owned.GetIndex(1), 8u) << "selections over one block see each other's writes";
	{
		SelectionVector copy = owned;
		EXPECT_EQ(copy.GetIndex(0), 9u);
	}
	owned = SelectionVector();
	EXPECT_EQ(sharing.GetIndex(0), 9u) << "the block lives as long as any holder";
	EXPECT_EQ(sharing.GetSelectionData().use_count(), 1);
}

TEST(SelectionVector, SliceComposesSelections) {
	sel_t this_indexes[] = {5, 6, 7, 8};
	sel_t other_indexes[] = {3, 0};
	SelectionVector this_sel(this_indexes);
	SelectionVector other_sel(other_indexes);
	SelectionVector identity;

	EXPECT_EQ(Entries(this_sel.Slice(other_sel, 2), 2), (std::vector<sel_t> {8, 5}));
	EXPECT_EQ(Entries(identity.Slice(identity, 3), 3), (std::vector<sel_t> {0, 1, 2}));
	EXPECT_EQ(Entries(this_sel.Slice(identity, 3), 3), (std::vector<sel_t> {5, 6, 7}));
	EXPECT_EQ(Entries(identity.Slice(other_sel, 2), 2), (std::vector<sel_t> {3, 0}));

	auto empty = this_sel.Slice(other_sel, 0);
	EXPECT_EQ(empty->owned_data.GetSize(), sizeof(sel_t)) << "an empty selection still allocates one index";

	auto composed = this_sel.Slice(other_sel, 2);
	EXPECT_NE(reinterpret_cast<sel_t *>(composed->owned_data.get()), this_indexes);
	EXPECT_EQ(this_indexes[0], 5u) << "the inputs are unchanged";
}

TEST(SelectionVector, ZeroSelectionUpToAndBeyondTheStandardSize) {
	SelectionVector owned;
	auto shared = ConstantVector::ZeroSelectionVector(2048, owned);
	EXPECT_EQ(shared, ConstantVector::ZeroSelectionVector());
	EXPECT_EQ(shared->GetData(), ConstantVector::ZERO_VECTOR);
	EXPECT_FALSE(owned.IsSet());
	EXPECT_EQ(shared->GetIndex(2047), 0u);

	auto large = ConstantVector::ZeroSelectionVector(2049, owned);
	EXPECT_EQ(large, &owned);
	for (idx_t i = 0; i < 2049; i++) {
		ASSERT_EQ(owned.GetIndex(i), 0u) << i;
	}
}

TEST(SelectionVector, TextSortAndPrint) {
	sel_t indexes[] = {5, 0, 3};
	SelectionVector sel(indexes);
	EXPECT_EQ(sel.ToString(3), "Selection Vector (3) [5, 0, 3]");
	sel.Sort(3);
	EXPECT_EQ(sel.ToString(3), "Selection Vector (3) [0, 3, 5]");
	sel.Sort(0);
	EXPECT_EQ(SelectionVector().ToString(3), "Selection Vector (3) [0, 1, 2]");
	EXPECT_EQ(SelectionVector().ToString(0), "Selection Vector (0) []");
	sel.Verify(3, 2048);
}

} // namespace vellum
