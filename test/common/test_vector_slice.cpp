#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

//! An INTEGER vector holding row * 10 for rows [0, count).
Vector Tens(idx_t count) {
	Vector result(LogicalType::INTEGER, count);
	auto data = FlatVector::GetData<int32_t>(result);
	for (idx_t i = 0; i < count; i++) {
		data[i] = static_cast<int32_t>(i * 10);
	}
	return result;
}

std::vector<int32_t> ReadIntegers(Vector &vector, idx_t count) {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	auto data = UnifiedVectorFormat::GetData<int32_t>(format);
	std::vector<int32_t> result;
	for (idx_t i = 0; i < count; i++) {
		auto index = format.sel->GetIndex(i);
		result.push_back(format.validity.RowIsValid(index) ? data[index] : -1);
	}
	return result;
}

LogicalType PairType() {
	child_list_t<LogicalType> fields;
	fields.emplace_back("a", LogicalType::INTEGER);
	fields.emplace_back("b", LogicalType::INTEGER);
	return LogicalType::STRUCT(std::move(fields));
}

} // namespace

TEST(VectorSlice, ConstantStaysConstant) {
	Vector constant(LogicalType::INTEGER, 1);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(constant)[0] = 5;
	sel_t indexes[] = {3, 1, 4};
	constant.Slice(SelectionVector(indexes), 3);
	EXPECT_EQ(constant.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ReadIntegers(constant, 3), (std::vector<int32_t> {5, 5, 5}));
}

TEST(VectorSlice, TwoSlicesMergeIntoOneDictionaryLevel) {
	auto flat = Tens(10);
	Vector sliced(flat);
	sel_t first[] = {9, 8, 7, 6};
	sel_t second[] = {3, 1};
	sliced.Slice(SelectionVector(first), 4);
	ASSERT_EQ(sliced.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(DictionaryVector::SelVector(sliced).GetData(), first) << "a wrapping slice keeps the caller's selection";
	sliced.Slice(SelectionVector(second), 2);
	ASSERT_EQ(sliced.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	auto &child = DictionaryVector::Child(sliced);
	EXPECT_EQ(child.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(child.GetData(), flat.GetData()) << "the child is the first flat vector";
	EXPECT_EQ(DictionaryVector::SelVector(sliced).GetIndex(0), 6u);
	EXPECT_EQ(DictionaryVector::SelVector(sliced).GetIndex(1), 8u);
	EXPECT_EQ(ReadIntegers(sliced, 2), (std::vector<int32_t> {60, 80}));
}

TEST(VectorSlice, DictionarySizeAndIdSurviveOnlyTogether) {
	auto flat = Tens(10);
	Vector with_size(flat);
	sel_t indexes[] = {1, 2, 3};
	with_size.Dictionary(10, SelectionVector(indexes), 3);
	DictionaryVector::SetDictionaryId(with_size, "segment-7");
	sel_t again[] = {2, 0};
	with_size.Slice(SelectionVector(again), 2);
	EXPECT_EQ(DictionaryVector::DictionarySize(with_size).GetIndex(), 10u);
	EXPECT_EQ(DictionaryVector::DictionaryId(with_size), "segment-7");
	EXPECT_EQ(ReadIntegers(with_size, 2), (std::vector<int32_t> {30, 10}));

	Vector without_size(flat);
	without_size.Slice(SelectionVector(indexes), 3);
	DictionaryVector::SetDictionaryId(without_size, "dropped");
	without_size.Slice(SelectionVector(again), 2);
	EXPECT_FALSE(DictionaryVector::DictionarySize(without_size).IsValid());
	EXPECT_EQ(DictionaryVector::DictionaryId(without_size), "");

	Vector zero(flat);
	zero.Dictionary(0, SelectionVector(indexes), 3);
	EXPECT_EQ(DictionaryVector::DictionarySize(zero).GetIndex(), 0u);
	Vector invalid(flat);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { invalid.Dictionary(DConstants::INVALID_INDEX, SelectionVector(indexes), 3); }),
	          "optional_idx cannot be initialized with an invalid index");
	EXPECT_EQ(invalid.GetVectorType(), VectorType::DICTIONARY_VECTOR) << "the vector is sliced before the check";
}

TEST(VectorSlice, SelCacheSharesOneMergedSelection) {
	Vector dictionary(LogicalType::VARCHAR, 4);
	auto strings = FlatVector::GetData<string_t>(dictionary);
	for (idx_t i = 0; i < 4; i++) {
		strings[i] = StringVector::AddString(dictionary, "dictionary entry number " + std::to_string(i));
	}
	SelectionVector shared_sel(4);
	for (idx_t i = 0; i < 4; i++) {
		shared_sel.SetIndex(i, 3 - i);
	}
	Vector first(dictionary, shared_sel, 4);
	Vector second(dictionary, shared_sel, 4);
	sel_t indexes[] = {0, 2};
	SelectionVector sel(indexes);
	SelCache cache;
	first.Slice(sel, 2, cache);
	second.Slice(sel, 2, cache);
	EXPECT_NE(first.GetBuffer(), second.GetBuffer());
	EXPECT_EQ(DictionaryVector::SelVector(first).GetData(), DictionaryVector::SelVector(second).GetData())
	    << "merged once, shared by both";
	EXPECT_EQ(cache.cache.size(), 1u);
	EXPECT_EQ(DictionaryVector::SelVector(second).GetIndex(1), 1u);

	Vector structs(PairType(), 4);
	Vector struct_dictionary(structs, shared_sel, 4);
	SelCache struct_cache;
	struct_dictionary.Slice(sel, 2, struct_cache);
	EXPECT_TRUE(struct_cache.cache.empty()) << "STRUCT dictionaries are sliced without the cache";
}

TEST(VectorSlice, StructFieldsFollowTheSelection) {
	Vector structs(PairType(), 10);
	auto &entries = StructVector::GetEntries(structs);
	auto a = FlatVector::GetData<int32_t>(*entries[0]);
	auto b = FlatVector::GetData<int32_t>(*entries[1]);
	for (int32_t i = 0; i < 10; i++) {
		a[i] = i;
		b[i] = 100 + i;
	}
	FlatVector::SetNull(structs, 5, false);
	sel_t first[] = {9, 5, 1};
	sel_t second[] = {2, 0};
	Vector sliced(structs, SelectionVector(first), 3);
	auto &sliced_entries = StructVector::GetEntries(sliced);
	EXPECT_EQ(ReadIntegers(*sliced_entries[0], 3), (std::vector<int32_t> {9, 5, 1}));
	sliced.Slice(SelectionVector(second), 2);
	auto &merged_entries = StructVector::GetEntries(sliced);
	EXPECT_EQ(ReadIntegers(*merged_entries[0], 2), (std::vector<int32_t> {1, 9}));
	EXPECT_EQ(ReadIntegers(*merged_entries[1], 2), (std::vector<int32_t> {101, 109}));
}

TEST(VectorSlice, SequenceAndFlatBecomeDictionaries) {
	Vector sequence(LogicalType::BIGINT, idx_t(0));
	sequence.Sequence(10, 5, 8);
	sel_t indexes[] = {7, 0};
	sequence.Slice(SelectionVector(indexes), 2);
	ASSERT_EQ(sequence.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(DictionaryVector::Child(sequence).GetVectorType(), VectorType::SEQUENCE_VECTOR);
	UnifiedVectorFormat format;
	sequence.ToUnifiedFormat(2, format);
	auto data = UnifiedVectorFormat::GetData<int64_t>(format);
	EXPECT_EQ(data[format.sel->GetIndex(0)], 45);
	EXPECT_EQ(data[format.sel->GetIndex(1)], 10);
	EXPECT_EQ(DictionaryVector::Child(sequence).GetVectorType(), VectorType::FLAT_VECTOR)
	    << "the unified view keeps the flattened child";
	auto child_data = DictionaryVector::Child(sequence).GetData();
	UnifiedVectorFormat again;
	sequence.ToUnifiedFormat(2, again);
	EXPECT_EQ(DictionaryVector::Child(sequence).GetData(), child_data) << "a second view flattens nothing";
}

TEST(VectorSlice, RangeSlices) {
	auto flat = Tens(20);
	FlatVector::SetNull(flat, 6, true);
	Vector whole(flat, 0, 10);
	EXPECT_EQ(whole.GetData(), flat.GetData());
	Vector middle(flat, 5, 10);
	EXPECT_EQ(middle.GetData(), flat.GetData() + 20);
	EXPECT_EQ(ReadIntegers(middle, 5), (std::vector<int32_t> {50, -1, 70, 80, 90}));

	Vector constant(LogicalType::INTEGER, 1);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(constant)[0] = 3;
	Vector constant_range(constant, 100, 110);
	EXPECT_EQ(constant_range.GetVectorType(), VectorType::CONSTANT_VECTOR);

	sel_t indexes[] = {9, 8, 7, 6, 5, 4};
	Vector dict_source(flat, SelectionVector(indexes), 6);
	Vector dict_range(dict_source, 2, 5);
	ASSERT_EQ(dict_range.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(DictionaryVector::Child(dict_range).GetData(), flat.GetData());
	EXPECT_EQ(ReadIntegers(dict_range, 3), (std::vector<int32_t> {70, -1, 50}));

	Vector structs(PairType(), 10);
	auto &entries = StructVector::GetEntries(structs);
	FlatVector::GetData<int32_t>(*entries[1])[7] = 77;
	FlatVector::SetNull(structs, 8, true);
	Vector struct_range(structs, 6, 10);
	auto &range_entries = StructVector::GetEntries(struct_range);
	EXPECT_EQ(FlatVector::GetData<int32_t>(*range_entries[1])[1], 77);
	EXPECT_TRUE(FlatVector::IsNull(struct_range, 2));
	EXPECT_TRUE(FlatVector::IsNull(*range_entries[0], 2));

	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 2), 10);
	FlatVector::GetData<int32_t>(ArrayVector::GetEntry(arrays))[7] = 7;
	Vector array_range(arrays, 3, 5);
	EXPECT_EQ(FlatVector::GetData<int32_t>(ArrayVector::GetEntry(array_range))[1], 7);

	Vector list(LogicalType::LIST(LogicalType::INTEGER), 10);
	FlatVector::GetData<list_entry_t>(list)[4] = list_entry_t(3, 2);
	Vector list_range(list, 4, 6);
	EXPECT_EQ(FlatVector::GetData<list_entry_t>(list_range)[0], list_entry_t(3, 2));
	EXPECT_EQ(&ListVector::GetEntry(list_range), &ListVector::GetEntry(list)) << "entries keep the whole child";
}

TEST(VectorSlice, CachedHashesOfAStringDictionary) {
	Vector dictionary(LogicalType::VARCHAR, 3);
	auto strings = FlatVector::GetData<string_t>(dictionary);
	strings[0] = StringVector::AddString(dictionary, "alpha");
	strings[1] = StringVector::AddString(dictionary, "a much longer dictionary string");
	FlatVector::SetNull(dictionary, 2, true);

	sel_t indexes[] = {1, 1, 0, 2};
	Vector first(LogicalType::VARCHAR, false, false);
	first.Dictionary(dictionary, 3, SelectionVector(indexes), 4);
	Vector second(LogicalType::VARCHAR, false, false);
	second.Dictionary(dictionary, 3, SelectionVector(indexes), 2);

	auto &hashes = DictionaryVector::GetCachedHashes(first);
	EXPECT_EQ(hashes.GetType(), LogicalType::UBIGINT);
	auto &second_hashes = DictionaryVector::GetCachedHashes(second);
	EXPECT_EQ(&hashes, &second_hashes) << "one hash cache per dictionary";
	auto hash_data = hashes.GetData();
	DictionaryVector::GetCachedHashes(first);
	EXPECT_EQ(DictionaryVector::GetCachedHashes(first).GetData(), hash_data) << "hashes are computed once";

	Vector flat_hashes(LogicalType::UBIGINT, 4);
	Vector flattened(first);
	flattened.Flatten(4);
	VectorOperations::Hash(flattened, flat_hashes, 4);
	Vector dictionary_hashes(LogicalType::UBIGINT, 4);
	VectorOperations::Hash(first, dictionary_hashes, 4);
	for (idx_t i = 0; i < 4; i++) {
		EXPECT_EQ(FlatVector::GetData<hash_t>(dictionary_hashes)[i], FlatVector::GetData<hash_t>(flat_hashes)[i]);
	}

	auto flat = Tens(3);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { DictionaryVector::GetCachedHashes(flat); }),
	          "Operation requires a dictionary vector but a non-dictionary vector was encountered");
	// a dictionary with a hash cache that is not filled yet and no size to fill it for
	Vector fresh(LogicalType::VARCHAR, 3);
	Vector sized(LogicalType::VARCHAR, false, false);
	sized.Dictionary(fresh, 3, SelectionVector(indexes), 4);
	Vector unsized(fresh, SelectionVector(indexes), 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { DictionaryVector::GetCachedHashes(unsized); }),
	          "Attempting to get the index of an optional_idx that is not set");
	Vector integers(flat, SelectionVector(indexes), 2);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { DictionaryVector::GetCachedHashes(integers); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(VectorSlice, ConstantReferenceToOneRow) {
	auto flat = Tens(10);
	FlatVector::SetNull(flat, 3, true);
	Vector target(LogicalType::INTEGER, 10);
	ConstantVector::Reference(target, flat, 4, 10);
	EXPECT_EQ(target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ConstantVector::GetData<int32_t>(target)[0], 40);
	ConstantVector::Reference(target, flat, 3, 10);
	EXPECT_TRUE(ConstantVector::IsNull(target));
	EXPECT_EQ(FlatVector::GetData<int32_t>(flat)[0], 0) << "the source is not written";

	Vector strings(LogicalType::VARCHAR, 2);
	FlatVector::GetData<string_t>(strings)[1] = StringVector::AddString(strings, "a string that lives in a heap");
	Vector string_target(LogicalType::VARCHAR, 2);
	ConstantVector::Reference(string_target, strings, 1, 2);
	EXPECT_EQ(ConstantVector::GetData<string_t>(string_target)[0].GetString(), "a string that lives in a heap");

	Vector list(LogicalType::LIST(LogicalType::INTEGER), 10);
	ListVector::Reserve(list, 6);
	ListVector::SetListSize(list, 6);
	FlatVector::GetData<list_entry_t>(list)[2] = list_entry_t(4, 2);
	FlatVector::SetNull(list, 1, true);
	Vector list_target(LogicalType::LIST(LogicalType::INTEGER), 10);
	ConstantVector::Reference(list_target, list, 2, 10);
	EXPECT_EQ(list_target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ConstantVector::GetData<list_entry_t>(list_target)[0], list_entry_t(4, 2));
	EXPECT_EQ(ListVector::GetListSize(list_target), 6u);
	EXPECT_EQ(ListVector::GetEntry(list_target).GetData(), ListVector::GetEntry(list).GetData());
	ConstantVector::Reference(list_target, list, 1, 10);
	EXPECT_TRUE(ConstantVector::IsNull(list_target));
	EXPECT_EQ(list_target.GetType(), LogicalType::LIST(LogicalType::INTEGER));

	Vector structs(PairType(), 10);
	FlatVector::GetData<int32_t>(*StructVector::GetEntries(structs)[0])[6] = 66;
	Vector struct_target(PairType(), 10);
	ConstantVector::Reference(struct_target, structs, 6, 10);
	EXPECT_EQ(struct_target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	auto &field = *StructVector::GetEntries(struct_target)[0];
	EXPECT_EQ(field.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ConstantVector::GetData<int32_t>(field)[0], 66);

	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 2), 10);
	auto elements = FlatVector::GetData<int32_t>(ArrayVector::GetEntry(arrays));
	elements[10] = 1;
	elements[11] = 2;
	Vector array_target(LogicalType::ARRAY(LogicalType::INTEGER, 2), 10);
	ConstantVector::Reference(array_target, arrays, 5, 10);
	EXPECT_EQ(array_target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	auto &array_child = ArrayVector::GetEntry(array_target);
	EXPECT_EQ(FlatVector::GetData<int32_t>(array_child)[0], 1);
	EXPECT_EQ(FlatVector::GetData<int32_t>(array_child)[1], 2);
}

TEST(VectorSlice, ReinterpretDictionaryUnderAnotherType) {
	Vector flat(LogicalType::DECIMAL(9, 2), 4);
	sel_t indexes[] = {3, 2};
	Vector dictionary(flat, SelectionVector(indexes), 2);
	Vector other(LogicalType::DECIMAL(9, 3), false, false);
	other.Reinterpret(dictionary);
	EXPECT_EQ(other.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(other.GetBuffer(), dictionary.GetBuffer());
	EXPECT_NE(other.GetAuxiliary(), dictionary.GetAuxiliary()) << "a reinterpreted child of its own";
	EXPECT_EQ(DictionaryVector::Child(other).GetType(), LogicalType::DECIMAL(9, 3));
	EXPECT_EQ(DictionaryVector::Child(dictionary).GetType(), LogicalType::DECIMAL(9, 2));
	EXPECT_EQ(DictionaryVector::Child(other).GetData(), flat.GetData());

	Vector same(LogicalType::DECIMAL(9, 2), false, false);
	same.Reinterpret(dictionary);
	EXPECT_EQ(same.GetAuxiliary(), dictionary.GetAuxiliary());
}

} // namespace vellum
