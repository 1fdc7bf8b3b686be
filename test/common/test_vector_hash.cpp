#include "column_data_test_data.hpp"
#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

constexpr hash_t NULL_HASH = 0xbf58476d1ce4e5b9ULL;
//! CombineHashValue(NULL_HASH, NULL_HASH)
constexpr hash_t NULL_NULL_HASH = 0xfcbe93f69915e605ULL;

std::vector<hash_t> HashesOf(Vector &hashes, idx_t count) {
	Vector flat(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY > count ? DEFAULT_VECTOR_CAPACITY : count);
	VectorOperations::Copy(hashes, flat, count, 0, 0);
	auto data = FlatVector::GetData<hash_t>(flat);
	return std::vector<hash_t>(data, data + count);
}

std::vector<hash_t> Hashes(Vector &input, idx_t count) {
	Vector hashes(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY > count ? DEFAULT_VECTOR_CAPACITY : count);
	VectorOperations::Hash(input, hashes, count);
	return HashesOf(hashes, count);
}

Vector IntegerVector(const std::vector<int32_t> &values, const std::vector<idx_t> &null_rows = {}) {
	Vector result(LogicalType::INTEGER, values.size() > 0 ? values.size() : 1);
	for (idx_t i = 0; i < values.size(); i++) {
		FlatVector::GetData<int32_t>(result)[i] = values[i];
	}
	for (auto row : null_rows) {
		FlatVector::SetNull(result, row, true);
	}
	return result;
}

//! One row's value hash as the scalar functions give it.
template <class T>
hash_t ValueHash(const T *data, const ValidityMask &validity, idx_t row) {
	return validity.RowIsValid(row) ? Hash<T>(data[row]) : NULL_HASH;
}

template <class T>
std::vector<hash_t> ScalarHashes(Vector &flat, idx_t count) {
	std::vector<hash_t> result;
	auto data = FlatVector::GetData<T>(flat);
	for (idx_t row = 0; row < count; row++) {
		result.push_back(ValueHash<T>(data, FlatVector::Validity(flat), row));
	}
	return result;
}

//! The expected per-row hashes of a flat vector of a scalar type, row by row.
std::vector<hash_t> ExpectedScalarHashes(Vector &flat, idx_t count) {
	switch (flat.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return ScalarHashes<int8_t>(flat, count);
	case PhysicalType::UINT8:
		return ScalarHashes<uint8_t>(flat, count);
	case PhysicalType::INT16:
		return ScalarHashes<int16_t>(flat, count);
	case PhysicalType::UINT16:
		return ScalarHashes<uint16_t>(flat, count);
	case PhysicalType::INT32:
		return ScalarHashes<int32_t>(flat, count);
	case PhysicalType::UINT32:
		return ScalarHashes<uint32_t>(flat, count);
	case PhysicalType::INT64:
		return ScalarHashes<int64_t>(flat, count);
	case PhysicalType::UINT64:
		return ScalarHashes<uint64_t>(flat, count);
	case PhysicalType::INT128:
		return ScalarHashes<hugeint_t>(flat, count);
	case PhysicalType::UINT128:
		return ScalarHashes<uhugeint_t>(flat, count);
	case PhysicalType::FLOAT:
		return ScalarHashes<float>(flat, count);
	case PhysicalType::DOUBLE:
		return ScalarHashes<double>(flat, count);
	case PhysicalType::INTERVAL:
		return ScalarHashes<interval_t>(flat, count);
	case PhysicalType::VARCHAR:
		return ScalarHashes<string_t>(flat, count);
	default:
		return {};
	}
}

} // namespace

TEST(VectorHash, WorkedValues) {
	// two INTEGER columns holding 1 and 2, in both orders
	auto one = IntegerVector({1});
	auto two = IntegerVector({2});
	Vector hashes(LogicalType::HASH, 1);
	VectorOperations::Hash(one, hashes, 1);
	VectorOperations::CombineHash(hashes, two, 1);
	EXPECT_EQ(FlatVector::GetData<hash_t>(hashes)[0], 0x5aa2129fca5a80f1ULL);
	VectorOperations::Hash(two, hashes, 1);
	VectorOperations::CombineHash(hashes, one, 1);
	EXPECT_EQ(FlatVector::GetData<hash_t>(hashes)[0], 0x5c6cb097cba26596ULL);

	Vector text(LogicalType::VARCHAR, 2);
	FlatVector::GetData<string_t>(text)[0] = StringVector::AddString(text, "abc");
	FlatVector::GetData<string_t>(text)[1] = StringVector::AddString(text, "");
	EXPECT_EQ(Hashes(text, 2), (std::vector<hash_t> {0x1ab67e08d254d49cULL, 0x46d8592d429c1dc0ULL}));

	Vector floats(LogicalType::FLOAT, 1);
	FlatVector::GetData<float>(floats)[0] = 1.0f;
	Vector doubles(LogicalType::DOUBLE, 1);
	FlatVector::GetData<double>(doubles)[0] = 1.0;
	EXPECT_EQ(Hashes(floats, 1)[0], 0x1a95cf9e0586ef61ULL);
	EXPECT_EQ(Hashes(doubles, 1)[0], 0xe1e0c94d49d9b6c1ULL);

	auto nulls = IntegerVector({0}, {0});
	EXPECT_EQ(Hashes(nulls, 1)[0], NULL_HASH);
	Vector null_hashes(LogicalType::HASH, 1);
	VectorOperations::Hash(nulls, null_hashes, 1);
	VectorOperations::CombineHash(null_hashes, nulls, 1);
	EXPECT_EQ(FlatVector::GetData<hash_t>(null_hashes)[0], NULL_NULL_HASH);
}

TEST(VectorHash, EveryScalarTypeAndFormMatchesTheValueHash) {
	const vector<LogicalType> types {LogicalType::BOOLEAN, LogicalType::TINYINT,   LogicalType::UTINYINT,
	                                 LogicalType::SMALLINT, LogicalType::USMALLINT, LogicalType::INTEGER,
	                                 LogicalType::UINTEGER, LogicalType::BIGINT,    LogicalType::UBIGINT,
	                                 LogicalType::HUGEINT,  LogicalType::UHUGEINT,  LogicalType::FLOAT,
	                                 LogicalType::DOUBLE,   LogicalType::INTERVAL,  LogicalType::VARCHAR,
	                                 LogicalType::DATE,     LogicalType::DECIMAL(4, 1)};
	const idx_t count = 100;
	for (auto &type : types) {
		SCOPED_TRACE(type.ToString());
		Vector flat(type, count);
		FillTestVector(flat, count, 3);
		auto expected = ExpectedScalarHashes(flat, count);
		EXPECT_EQ(Hashes(flat, count), expected);

		// a dictionary that reverses the rows
		SelectionVector reverse(count);
		for (idx_t i = 0; i < count; i++) {
			reverse.SetIndex(i, count - 1 - i);
		}
		Vector dictionary(flat, reverse, count);
		auto dictionary_hashes = Hashes(dictionary, count);
		for (idx_t i = 0; i < count; i++) {
			ASSERT_EQ(dictionary_hashes[i], expected[count - 1 - i]) << "row " << i;
		}

		// a constant: the hash vector stays constant
		for (idx_t row : {idx_t(0), idx_t(1)}) {
			Vector constant(type, count);
			ConstantVector::Reference(constant, flat, row, count);
			Vector hashes(LogicalType::HASH, count);
			VectorOperations::Hash(constant, hashes, count);
			EXPECT_EQ(hashes.GetVectorType(), VectorType::CONSTANT_VECTOR);
			EXPECT_EQ(ConstantVector::GetData<hash_t>(hashes)[0], expected[row]);
		}

		// a result selection: only the named rows are written
		sel_t rows[] = {7, 2, 90};
		Vector selected(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY);
		auto selected_data = FlatVector::GetData<hash_t>(selected);
		for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
			selected_data[i] = 12345;
		}
		VectorOperations::Hash(flat, selected, SelectionVector(rows), 3);
		EXPECT_EQ(selected_data[7], expected[7]);
		EXPECT_EQ(selected_data[2], expected[2]);
		EXPECT_EQ(selected_data[90], expected[90]);
		EXPECT_EQ(selected_data[3], 12345u);
	}
}

TEST(VectorHash, CombineFollowsTheRunningHashesForm) {
	auto left = IntegerVector({1, 2, 3, 4}, {3});
	auto right = IntegerVector({5, 6, 7, 8}, {1});
	auto left_hashes = Hashes(left, 4);
	auto right_hashes = Hashes(right, 4);

	// flat running hashes
	Vector hashes(LogicalType::HASH, 4);
	VectorOperations::Hash(left, hashes, 4);
	VectorOperations::CombineHash(hashes, right, 4);
	for (idx_t i = 0; i < 4; i++) {
		EXPECT_EQ(FlatVector::GetData<hash_t>(hashes)[i], CombineHashValue(left_hashes[i], right_hashes[i]));
	}

	// a constant running hash and a flat input: flat, every visited row from the constant
	Vector constant_left(LogicalType::INTEGER, 4);
	ConstantVector::Reference(constant_left, left, 1, 4);
	Vector constant_hashes(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY);
	VectorOperations::Hash(constant_left, constant_hashes, 4);
	sel_t rows[] = {3, 0};
	VectorOperations::CombineHash(constant_hashes, right, SelectionVector(rows), 2);
	EXPECT_EQ(constant_hashes.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(FlatVector::GetData<hash_t>(constant_hashes)[3], CombineHashValue(left_hashes[1], right_hashes[3]));
	EXPECT_EQ(FlatVector::GetData<hash_t>(constant_hashes)[0], CombineHashValue(left_hashes[1], right_hashes[0]));

	// both constant: stays constant
	Vector constant_right(LogicalType::INTEGER, 4);
	ConstantVector::Reference(constant_right, right, 2, 4);
	VectorOperations::Hash(constant_left, constant_hashes, 4);
	VectorOperations::CombineHash(constant_hashes, constant_right, 4);
	EXPECT_EQ(constant_hashes.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ConstantVector::GetData<hash_t>(constant_hashes)[0], CombineHashValue(left_hashes[1], right_hashes[2]));

	// count 0 still sets the form
	Vector empty_hashes(LogicalType::HASH, 4);
	empty_hashes.SetVectorType(VectorType::CONSTANT_VECTOR);
	VectorOperations::Hash(left, empty_hashes, 0);
	EXPECT_EQ(empty_hashes.GetVectorType(), VectorType::FLAT_VECTOR);
	VectorOperations::Hash(constant_left, empty_hashes, 0);
	EXPECT_EQ(empty_hashes.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ConstantVector::GetData<hash_t>(empty_hashes)[0], left_hashes[1]);
}

TEST(VectorHash, StringDictionariesHashLikeTheirStrings) {
	const idx_t entries = 10;
	const idx_t count = 2048;
	Vector dictionary(LogicalType::VARCHAR, entries);
	FillTestVector(dictionary, entries, 5);
	SelectionVector sel(count);
	for (idx_t i = 0; i < count; i++) {
		sel.SetIndex(i, (i * 3) % entries);
	}
	Vector with_size(LogicalType::VARCHAR, false, false);
	with_size.Dictionary(dictionary, entries, sel, count);
	Vector without_size(dictionary, sel, count);
	Vector flattened(LogicalType::VARCHAR, count);
	VectorOperations::Copy(without_size, flattened, count, 0, 0);

	auto expected = Hashes(flattened, count);
	EXPECT_EQ(Hashes(with_size, count), expected);
	EXPECT_EQ(Hashes(with_size, count), expected) << "the second time from the cache";
	EXPECT_EQ(Hashes(without_size, count), expected);
	EXPECT_EQ(expected[5], NULL_HASH) << "row 5 reads the NULL entry 5";

	// combining from the cache, into flat and constant running hashes, with a selection
	auto integers = IntegerVector(std::vector<int32_t>(count, 9));
	auto integer_hashes = Hashes(integers, count);
	Vector running(LogicalType::HASH, count);
	VectorOperations::Hash(integers, running, count);
	VectorOperations::CombineHash(running, with_size, count);
	Vector constant_running(LogicalType::HASH, count);
	Vector nine(LogicalType::INTEGER, count);
	ConstantVector::Reference(nine, integers, 0, count);
	VectorOperations::Hash(nine, constant_running, count);
	sel_t rows[] = {5, 1000};
	VectorOperations::CombineHash(constant_running, with_size, SelectionVector(rows), 2);
	for (idx_t row : {idx_t(5), idx_t(1000)}) {
		auto combined = CombineHashValue(integer_hashes[row], expected[row]);
		EXPECT_EQ(FlatVector::GetData<hash_t>(running)[row], combined);
		EXPECT_EQ(FlatVector::GetData<hash_t>(constant_running)[row], combined);
	}
}

TEST(VectorHash, StructsFoldTheirChildren) {
	child_list_t<LogicalType> fields {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}};
	auto struct_type = LogicalType::STRUCT(fields);
	Vector structs(struct_type, 3);
	auto &children = StructVector::GetEntries(structs);
	FillTestVector(structs, 3, 2);
	FlatVector::SetNull(structs, 1, true);
	auto a_hashes = Hashes(*children[0], 3);
	auto b_hashes = Hashes(*children[1], 3);
	auto hashes = Hashes(structs, 3);
	for (idx_t row = 0; row < 3; row++) {
		EXPECT_EQ(hashes[row], CombineHashValue(a_hashes[row], b_hashes[row]));
	}
	EXPECT_EQ(hashes[1], NULL_NULL_HASH) << "a NULL struct hashes through its NULL children";

	auto dictionary_rows = std::vector<sel_t> {2, 2, 0};
	Vector dictionary(structs, SelectionVector(dictionary_rows.data()), 3);
	EXPECT_EQ(Hashes(dictionary, 3), (std::vector<hash_t> {hashes[2], hashes[2], hashes[0]}));

	// a struct folded into running hashes folds every child
	auto integers = IntegerVector({4, 5, 6});
	auto integer_hashes = Hashes(integers, 3);
	Vector running(LogicalType::HASH, 3);
	VectorOperations::Hash(integers, running, 3);
	VectorOperations::CombineHash(running, structs, 3);
	EXPECT_EQ(FlatVector::GetData<hash_t>(running)[2],
	          CombineHashValue(CombineHashValue(integer_hashes[2], a_hashes[2]), b_hashes[2]));
}

TEST(VectorHash, ListsFoldTheirElements) {
	// rows [1], [], NULL, [NULL], [1 2 3], [2 3]
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	Vector lists(list_type, 6);
	auto elements = IntegerVector({1, 0, 1, 2, 3}, {1});
	ListVector::Append(lists, elements, 5);
	auto entries = FlatVector::GetData<list_entry_t>(lists);
	entries[0] = list_entry_t(0, 1);
	entries[1] = list_entry_t(0, 0);
	entries[2] = list_entry_t(0, 1);
	entries[3] = list_entry_t(1, 1);
	entries[4] = list_entry_t(2, 3);
	entries[5] = list_entry_t(3, 2);
	FlatVector::SetNull(lists, 2, true);
	auto h1 = Hash<int32_t>(1);
	auto h2 = Hash<int32_t>(2);
	auto h3 = Hash<int32_t>(3);
	std::vector<hash_t> expected {h1,       NULL_HASH, NULL_HASH, NULL_HASH, CombineHashValue(CombineHashValue(h1, h2), h3),
	                              CombineHashValue(h2, h3)};
	EXPECT_EQ(Hashes(lists, 6), expected);

	// folded into running hashes: [] and NULL leave them unchanged
	auto running_values = IntegerVector({7, 7, 7, 7, 7, 7});
	auto seven = Hash<int32_t>(7);
	Vector running(LogicalType::HASH, 6);
	VectorOperations::Hash(running_values, running, 6);
	VectorOperations::CombineHash(running, lists, 6);
	std::vector<hash_t> combined {CombineHashValue(seven, h1),
	                              seven,
	                              seven,
	                              CombineHashValue(seven, NULL_HASH),
	                              CombineHashValue(CombineHashValue(CombineHashValue(seven, h1), h2), h3),
	                              CombineHashValue(CombineHashValue(seven, h2), h3)};
	EXPECT_EQ(HashesOf(running, 6), combined);

	// a constant running hash with a selection beyond count: each visited row starts from it
	Vector constant_seven(LogicalType::INTEGER, 6);
	ConstantVector::Reference(constant_seven, running_values, 0, 6);
	Vector constant_running(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY);
	VectorOperations::Hash(constant_seven, constant_running, 6);
	sel_t rows[] = {5, 4};
	VectorOperations::CombineHash(constant_running, lists, SelectionVector(rows), 2);
	EXPECT_EQ(FlatVector::GetData<hash_t>(constant_running)[5], combined[5]);
	EXPECT_EQ(FlatVector::GetData<hash_t>(constant_running)[4], combined[4]);

	// the same through a dictionary and with a result selection
	sel_t reverse_rows[] = {5, 4, 3, 2, 1, 0};
	Vector reversed(lists, SelectionVector(reverse_rows), 6);
	auto reversed_hashes = Hashes(reversed, 6);
	for (idx_t i = 0; i < 6; i++) {
		EXPECT_EQ(reversed_hashes[i], expected[5 - i]);
	}
	Vector selected(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY);
	VectorOperations::Hash(lists, selected, SelectionVector(rows), 2);
	EXPECT_EQ(FlatVector::GetData<hash_t>(selected)[4], expected[4]);
	EXPECT_EQ(FlatVector::GetData<hash_t>(selected)[5], expected[5]);
}

TEST(VectorHash, NestedListsLongerThanAVector) {
	// one row holding 3000 lists of one element each: the inner level hashes 3000 rows
	auto inner_type = LogicalType::LIST(LogicalType::BIGINT);
	auto outer_type = LogicalType::LIST(inner_type);
	const idx_t inner_count = 3000;
	Vector outer(outer_type, 1);
	Vector inner(inner_type, inner_count);
	Vector values(LogicalType::BIGINT, inner_count);
	for (idx_t i = 0; i < inner_count; i++) {
		FlatVector::GetData<int64_t>(values)[i] = static_cast<int64_t>(i);
	}
	ListVector::Append(inner, values, inner_count);
	for (idx_t i = 0; i < inner_count; i++) {
		FlatVector::GetData<list_entry_t>(inner)[i] = list_entry_t(i, 1);
	}
	ListVector::Append(outer, inner, inner_count);
	FlatVector::GetData<list_entry_t>(outer)[0] = list_entry_t(0, inner_count);
	hash_t expected = Hash<int64_t>(0);
	for (idx_t i = 1; i < inner_count; i++) {
		expected = CombineHashValue(expected, Hash<int64_t>(static_cast<int64_t>(i)));
	}
	EXPECT_EQ(Hashes(outer, 1)[0], expected);
}

TEST(VectorHash, ArraysFoldTheirElements) {
	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, 2);
	Vector arrays(array_type, 3);
	auto elements = FlatVector::GetData<int32_t>(ArrayVector::GetEntry(arrays));
	for (int32_t i = 0; i < 6; i++) {
		elements[i] = i + 1;
	}
	FlatVector::SetNull(ArrayVector::GetEntry(arrays), 2, true);
	FlatVector::Validity(arrays).SetInvalid(2);
	auto fold = [](hash_t h, int32_t a, int32_t b) {
		return CombineHashValue(CombineHashValue(h, Hash<int32_t>(a)), Hash<int32_t>(b));
	};
	std::vector<hash_t> expected {fold(0, 1, 2), CombineHashValue(NULL_HASH, Hash<int32_t>(4)), NULL_HASH};
	EXPECT_EQ(expected[0], CombineHashValue(Hash<int32_t>(1), Hash<int32_t>(2)));
	EXPECT_EQ(Hashes(arrays, 3), expected);

	// the per-row road (a dictionary, a result selection) agrees with the bulk road
	sel_t rows[] = {2, 0, 1};
	Vector dictionary(arrays, SelectionVector(rows), 3);
	EXPECT_EQ(Hashes(dictionary, 3), (std::vector<hash_t> {expected[2], expected[0], expected[1]}));
	Vector selected(LogicalType::HASH, DEFAULT_VECTOR_CAPACITY);
	sel_t selection[] = {1, 2};
	VectorOperations::Hash(arrays, selected, SelectionVector(selection), 2);
	EXPECT_EQ(FlatVector::GetData<hash_t>(selected)[1], expected[1]);
	EXPECT_EQ(FlatVector::GetData<hash_t>(selected)[2], expected[2]);

	Vector constant(array_type, 3);
	ConstantVector::Reference(constant, arrays, 0, 3);
	EXPECT_EQ(Hashes(constant, 3), (std::vector<hash_t> {expected[0], expected[0], expected[0]}));

	// folded into running hashes: a NULL array leaves them unchanged
	auto running_values = IntegerVector({7, 7, 7});
	auto seven = Hash<int32_t>(7);
	Vector running(LogicalType::HASH, 3);
	VectorOperations::Hash(running_values, running, 3);
	VectorOperations::CombineHash(running, arrays, 3);
	auto null_then_four = CombineHashValue(CombineHashValue(seven, NULL_HASH), Hash<int32_t>(4));
	EXPECT_EQ(HashesOf(running, 3), (std::vector<hash_t> {fold(seven, 1, 2), null_then_four, seven}));
}

TEST(VectorHash, Errors) {
	Vector validity(LogicalTypeId::VALIDITY, false, false);
	Vector hashes(LogicalType::HASH, 4);
	EXPECT_EQ(ErrorMessage<InvalidTypeException>([&]() { VectorOperations::Hash(validity, hashes, 0); }),
	          "Invalid Type [VALIDITY]: Invalid type for hash");
	EXPECT_EQ(ErrorMessage<InvalidTypeException>([&]() { VectorOperations::CombineHash(hashes, validity, 0); }),
	          "Invalid Type [VALIDITY]: Invalid type for hash");
	auto integers = IntegerVector({1});
	Vector wrong_hashes(LogicalType::INTEGER, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::Hash(integers, wrong_hashes, 1); }),
	          "Expected vector of type UINT64, but found vector of type INT32");
}

} // namespace vellum
