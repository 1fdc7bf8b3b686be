#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

namespace {

//! A MAP(INTEGER, INTEGER) vector; row i owns the given keys (NULL for -1) in order.
void FillMap(Vector &map, const std::vector<std::vector<int32_t>> &rows) {
	idx_t total = 0;
	for (auto &row : rows) {
		total += row.size();
	}
	ListVector::Reserve(map, total);
	auto &keys = MapVector::GetKeys(map);
	auto key_data = FlatVector::GetData<int32_t>(keys);
	auto entries = FlatVector::GetData<list_entry_t>(map);
	idx_t offset = 0;
	for (idx_t i = 0; i < rows.size(); i++) {
		entries[i] = list_entry_t(offset, rows[i].size());
		for (auto key : rows[i]) {
			if (key < 0) {
				FlatVector::SetNull(keys, offset, true);
			}
			key_data[offset++] = key;
		}
	}
	ListVector::SetListSize(map, total);
}

LogicalType IntegerOrTextUnion() {
	child_list_t<LogicalType> members;
	members.emplace_back("number", LogicalType::INTEGER);
	members.emplace_back("text", LogicalType::VARCHAR);
	members.emplace_back("flag", LogicalType::BOOLEAN);
	return LogicalType::UNION(std::move(members));
}

} // namespace

TEST(StructVector, EntriesLookThroughDictionaries) {
	child_list_t<LogicalType> fields;
	fields.emplace_back("a", LogicalType::INTEGER);
	fields.emplace_back("b", LogicalType::BIGINT);
	Vector structs(LogicalType::STRUCT(std::move(fields)), 10);
	auto &entries = StructVector::GetEntries(structs);
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(entries[0]->GetType(), LogicalType::INTEGER);
	auto a_data = FlatVector::GetData<int32_t>(*entries[0]);
	for (int32_t i = 0; i < 10; i++) {
		a_data[i] = i;
	}
	Vector sliced(structs);
	sel_t indexes[] = {7, 2};
	sliced.Slice(SelectionVector(indexes), 2);
	auto &sliced_entries = StructVector::GetEntries(sliced);
	// fields of a sliced struct are addressed with the sliced row numbers
	UnifiedVectorFormat field_format;
	sliced_entries[0]->ToUnifiedFormat(2, field_format);
	auto field_data = UnifiedVectorFormat::GetData<int32_t>(field_format);
	EXPECT_EQ(field_data[field_format.sel->GetIndex(0)], 7);
	EXPECT_EQ(field_data[field_format.sel->GetIndex(1)], 2);

	Vector no_buffer(LogicalType::STRUCT({}), false, false);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { StructVector::GetEntries(no_buffer); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(MapVector, KeysValuesAndValidity) {
	struct Case {
		const char *name;
		std::vector<std::vector<int32_t>> rows;
		std::vector<idx_t> null_rows;
		MapInvalidReason expected;
	};
	std::vector<Case> cases = {
	    {"unique keys", {{1, 2}, {1, 3}}, {}, MapInvalidReason::VALID},
	    {"duplicate in a row", {{1, 2, 1}}, {}, MapInvalidReason::DUPLICATE_KEY},
	    {"null before duplicate", {{-1, 1, 1}}, {}, MapInvalidReason::NULL_KEY},
	    {"duplicate before null", {{1, 1, -1}}, {}, MapInvalidReason::DUPLICATE_KEY},
	    {"null map row skipped", {{-1, -1}, {5}}, {0}, MapInvalidReason::VALID},
	    {"empty map row", {{}, {4, 5}}, {}, MapInvalidReason::VALID},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector map(LogicalType::MAP(LogicalType::INTEGER, LogicalType::INTEGER), 16);
		FillMap(map, test_case.rows);
		for (auto row : test_case.null_rows) {
			FlatVector::SetNull(map, row, true);
		}
		EXPECT_EQ(MapVector::CheckMapValidity(map, test_case.rows.size()), test_case.expected);
	}

	Vector map(LogicalType::MAP(LogicalType::INTEGER, LogicalType::VARCHAR), 16);
	FillMap(map, {{1, 2, 1}});
	EXPECT_EQ(MapVector::GetValues(map).GetType(), LogicalType::VARCHAR);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { MapVector::MapConversionVerify(map, 1); }),
	          "Map keys must be unique.");
	// the selection names the rows that are checked
	Vector two_rows(LogicalType::MAP(LogicalType::INTEGER, LogicalType::INTEGER), 16);
	FillMap(two_rows, {{1, 1}, {2, 3}});
	sel_t second_row[] = {1};
	EXPECT_EQ(MapVector::CheckMapValidity(two_rows, 1, SelectionVector(second_row)), MapInvalidReason::VALID);
}

TEST(MapVector, StringAndNestedKeysCompareByValue) {
	Vector map(LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER), 16);
	ListVector::Reserve(map, 2);
	auto &keys = MapVector::GetKeys(map);
	auto key_data = FlatVector::GetData<string_t>(keys);
	key_data[0] = StringVector::AddString(keys, "a key longer than twelve");
	key_data[1] = StringVector::AddString(keys, std::string("a key longer than twelve"));
	FlatVector::GetData<list_entry_t>(map)[0] = list_entry_t(0, 2);
	ListVector::SetListSize(map, 2);
	EXPECT_EQ(MapVector::CheckMapValidity(map, 1), MapInvalidReason::DUPLICATE_KEY);

	Vector list_keys(LogicalType::MAP(LogicalType::LIST(LogicalType::INTEGER), LogicalType::INTEGER), 16);
	ListVector::Reserve(list_keys, 2);
	auto &list_key_vector = MapVector::GetKeys(list_keys);
	ListVector::Reserve(list_key_vector, 4);
	auto elements = FlatVector::GetData<int32_t>(ListVector::GetEntry(list_key_vector));
	elements[0] = 1;
	elements[1] = 2;
	elements[2] = 1;
	elements[3] = 3;
	ListVector::SetListSize(list_key_vector, 4);
	auto key_entries = FlatVector::GetData<list_entry_t>(list_key_vector);
	key_entries[0] = list_entry_t(0, 2);
	key_entries[1] = list_entry_t(2, 2);
	FlatVector::GetData<list_entry_t>(list_keys)[0] = list_entry_t(0, 2);
	ListVector::SetListSize(list_keys, 2);
	EXPECT_EQ(MapVector::CheckMapValidity(list_keys, 1), MapInvalidReason::VALID);
	elements[3] = 2;
	EXPECT_EQ(MapVector::CheckMapValidity(list_keys, 1), MapInvalidReason::DUPLICATE_KEY);
}

TEST(MapVector, EvalMapInvalidReasonMessages) {
	EXPECT_NO_THROW(MapVector::EvalMapInvalidReason(MapInvalidReason::VALID));
	struct Case {
		MapInvalidReason reason;
		const char *message;
	};
	Case cases[] = {
	    {MapInvalidReason::NULL_KEY, "Map keys can not be NULL."},
	    {MapInvalidReason::DUPLICATE_KEY, "Map keys must be unique."},
	    {MapInvalidReason::NOT_ALIGNED, "The map key list does not align with the map value list."},
	    {MapInvalidReason::INVALID_PARAMS,
	     "Invalid map argument(s). Valid map arguments are a list of key-value pairs (MAP {'key1': 'val1', ...}), two "
	     "lists (MAP ([1, 2], [10, 11])), or no arguments."},
	};
	for (auto &test_case : cases) {
		EXPECT_EQ(ErrorMessage<InvalidInputException>(
		              [&]() { MapVector::EvalMapInvalidReason(test_case.reason); }),
		          test_case.message);
	}
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { MapVector::EvalMapInvalidReason(static_cast<MapInvalidReason>(5)); }),
	          "MapInvalidReason not implemented");
}

TEST(UnionVector, TagsAndMembers) {
	Vector unions(IntegerOrTextUnion(), 10);
	EXPECT_EQ(UnionVector::GetTags(unions).GetType(), LogicalType::UTINYINT);
	EXPECT_EQ(UnionVector::GetMember(unions, 1).GetType(), LogicalType::VARCHAR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { UnionVector::GetMember(unions, 3); }),
	          "Attempted to access index 4 within vector of size 4");

	auto &tags = UnionVector::GetTags(unions);
	FlatVector::GetData<uint8_t>(tags)[0] = 2;
	FlatVector::SetNull(tags, 1, true);
	uint8_t tag = 77;
	EXPECT_TRUE(UnionVector::TryGetTag(unions, 0, tag));
	EXPECT_EQ(tag, 2);
	tag = 77;
	EXPECT_FALSE(UnionVector::TryGetTag(unions, 1, tag));
	EXPECT_EQ(tag, 77) << "the out argument is left unset";
}

TEST(UnionVector, SetToConstantMember) {
	for (bool keep_tags : {false, true}) {
		SCOPED_TRACE(keep_tags ? "keep tags" : "tags follow the member");
		Vector unions(IntegerOrTextUnion(), 10);
		Vector member(LogicalType::INTEGER, 10);
		member.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(member, true);
		UnionVector::SetToMember(unions, 0, member, 10, keep_tags);
		EXPECT_EQ(unions.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_EQ(ConstantVector::IsNull(unions), !keep_tags);
		auto &tags = UnionVector::GetTags(unions);
		EXPECT_EQ(tags.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_EQ(ConstantVector::GetData<uint8_t>(tags)[0], 0);
		EXPECT_TRUE(ConstantVector::IsNull(UnionVector::GetMember(unions, 0)));
		EXPECT_TRUE(ConstantVector::IsNull(UnionVector::GetMember(unions, 1)));
	}
}

TEST(UnionVector, SetToFlatMember) {
	Vector unions(IntegerOrTextUnion(), 10);
	Vector member(LogicalType::VARCHAR, 10);
	UnionVector::SetToMember(unions, 1, member, 4, false);
	EXPECT_EQ(unions.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(UnionVector::GetTags(unions).GetVectorType(), VectorType::CONSTANT_VECTOR)
	    << "a member without NULLs needs one constant tag";
	EXPECT_EQ(UnionVector::GetMember(unions, 0).GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(UnionVector::GetMember(unions, 2)));

	Vector with_null(LogicalType::VARCHAR, 10);
	FlatVector::SetNull(with_null, 2, true);
	Vector nullable(IntegerOrTextUnion(), 10);
	UnionVector::SetToMember(nullable, 1, with_null, 4, false);
	auto &tags = UnionVector::GetTags(nullable);
	EXPECT_EQ(tags.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_TRUE(FlatVector::IsNull(nullable, 2));
	EXPECT_FALSE(FlatVector::IsNull(nullable, 1));
	EXPECT_TRUE(FlatVector::IsNull(tags, 2));
	EXPECT_EQ(FlatVector::GetData<uint8_t>(tags)[3], 1);
	EXPECT_EQ(UnionVector::CheckUnionValidity(nullable, 4), UnionInvalidReason::VALID);

	Vector kept(IntegerOrTextUnion(), 10);
	UnionVector::SetToMember(kept, 1, with_null, 4, true);
	EXPECT_FALSE(FlatVector::IsNull(kept, 2));
	EXPECT_FALSE(FlatVector::IsNull(UnionVector::GetTags(kept), 2));
}

TEST(UnionVector, CheckUnionValidity) {
	Vector empty_union(LogicalType::UNION({}), 10);
	EXPECT_EQ(UnionVector::CheckUnionValidity(empty_union, 0), UnionInvalidReason::NO_MEMBERS);

	struct Case {
		const char *name;
		int tag;
		std::vector<bool> valid_members;
		UnionInvalidReason expected;
	};
	std::vector<Case> cases = {
	    {"valid", 1, {false, true, false}, UnionInvalidReason::VALID},
	    {"all members null", 0, {false, false, false}, UnionInvalidReason::VALID},
	    {"mismatch met first", 1, {true, true, false}, UnionInvalidReason::TAG_MISMATCH},
	    {"overlap", 1, {false, true, true}, UnionInvalidReason::VALIDITY_OVERLAP},
	    {"tag out of range", 3, {false, false, false}, UnionInvalidReason::TAG_OUT_OF_RANGE},
	    {"null tag", -1, {false, false, false}, UnionInvalidReason::NULL_TAG},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector unions(IntegerOrTextUnion(), 10);
		auto &tags = UnionVector::GetTags(unions);
		if (test_case.tag < 0) {
			FlatVector::SetNull(tags, 0, true);
		} else {
			FlatVector::GetData<uint8_t>(tags)[0] = static_cast<uint8_t>(test_case.tag);
		}
		for (idx_t member = 0; member < 3; member++) {
			if (!test_case.valid_members[member]) {
				FlatVector::SetNull(UnionVector::GetMember(unions, member), 0, true);
			}
		}
		EXPECT_EQ(UnionVector::CheckUnionValidity(unions, 1), test_case.expected);
		FlatVector::SetNull(unions, 0, true);
		EXPECT_EQ(UnionVector::CheckUnionValidity(unions, 1), UnionInvalidReason::VALID) << "NULL rows pass";
	}
}

} // namespace vellum
