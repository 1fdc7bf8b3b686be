#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/row/row_matcher.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_iterator.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/main/database.hpp"

#include "../../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace vellum {

namespace {

const std::vector<ExpressionType> ALL_COMPARISONS{
    ExpressionType::COMPARE_EQUAL,
    ExpressionType::COMPARE_NOTEQUAL,
    ExpressionType::COMPARE_LESSTHAN,
    ExpressionType::COMPARE_GREATERTHAN,
    ExpressionType::COMPARE_LESSTHANOREQUALTO,
    ExpressionType::COMPARE_GREATERTHANOREQUALTO,
    ExpressionType::COMPARE_DISTINCT_FROM,
    ExpressionType::COMPARE_NOT_DISTINCT_FROM,
};

//! Rows of a layout in plain memory, filled from a chunk through the collection's scatter
//! routines (long strings copied into a heap of their own), with one row address per row.
struct StoredRows {
	StoredRows(const TupleDataLayout &layout_p, DataChunk &chunk)
	    : layout(layout_p), count(chunk.RowCount()), memory(count * layout.GetRowWidth() + 1, 0xEE),
	      heap(count * 64 + 1, 0), row_locations(LogicalType::POINTER), heap_locations(LogicalType::POINTER) {
		auto rows = FlatVector::GetData<data_ptr_t>(row_locations);
		auto heaps = FlatVector::GetData<data_ptr_t>(heap_locations);
		for (idx_t i = 0; i < count; i++) {
			rows[i] = memory.data() + i * layout.GetRowWidth();
			heaps[i] = heap.data() + i * 64;
		}
		InitializeValidityMask(rows, count, layout.GetFlagWidth());
		TupleDataChunkState chunk_state;
		TupleDataCollection::InitializeChunkState(chunk_state, chunk.GetTypes());
		TupleDataCollection::ToUnifiedFormat(chunk_state, chunk);
		for (idx_t column = 0; column < chunk.ColumnCount(); column++) {
			auto record = TupleDataCollection::GetScatterFunction(chunk.columns[column].GetType());
			auto &format = chunk_state.vector_data[column];
			record.function(chunk.columns[column], format, *FlatVector::IncrementalSelectionVector(), count, layout,
			                row_locations, heap_locations, column, format.unified, record.child_functions);
		}
	}

	const TupleDataLayout &layout;
	idx_t count;
	std::vector<data_t> memory;
	std::vector<data_t> heap;
	Vector row_locations;
	Vector heap_locations;
};

//! The unified views of a probe chunk, as a hash table hands them to the matcher.
struct ProbeFormats {
	explicit ProbeFormats(DataChunk &chunk) {
		TupleDataCollection::InitializeChunkState(state, chunk.GetTypes());
		TupleDataCollection::ToUnifiedFormat(state, chunk);
	}
	TupleDataChunkState state;
};

//! The outcome of one Match call: the kept rows in order and the rows appended as failures.
struct MatchResult {
	std::vector<sel_t> matched;
	std::vector<sel_t> failed;
};

//! Runs the matcher over the first `count` entries of `incoming` (rows index the probe chunk
//! and the row locations alike); failures are appended after `failures_before` placeholder
//! entries, which must stay untouched.
MatchResult RunMatch(const RowMatcher &matcher, bool collect, DataChunk &probe, Vector &row_locations,
                     const std::vector<sel_t> &incoming, idx_t failures_before = 0) {
	ProbeFormats formats(probe);
	SelectionVector selection(DEFAULT_VECTOR_CAPACITY);
	for (idx_t i = 0; i < incoming.size(); i++) {
		selection.SetIndex(i, incoming[i]);
	}
	SelectionVector no_match(DEFAULT_VECTOR_CAPACITY + failures_before);
	for (idx_t i = 0; i < failures_before; i++) {
		no_match.SetIndex(i, 9999);
	}
	idx_t no_match_count = failures_before;
	auto count = matcher.Match(probe, formats.state.vector_data, selection, incoming.size(), row_locations,
	                           collect ? &no_match : nullptr, no_match_count);
	MatchResult result;
	for (idx_t i = 0; i < count; i++) {
		result.matched.push_back(sel_t(selection.GetIndex(i)));
	}
	for (idx_t i = 0; i < failures_before; i++) {
		EXPECT_EQ(no_match.GetIndex(i), 9999u);
	}
	if (!collect) {
		EXPECT_EQ(no_match_count, failures_before);
	}
	for (idx_t i = failures_before; i < no_match_count; i++) {
		result.failed.push_back(sel_t(no_match.GetIndex(i)));
	}
	return result;
}

//! Whether a comparison holds between a probe and a stored value given by their rank in the
//! type's order (equal ranks: equal values) or NULL (rank -1).
bool Expected(ExpressionType comparison, int probe, int stored) {
	const bool probe_null = probe < 0;
	const bool stored_null = stored < 0;
	switch (comparison) {
	case ExpressionType::COMPARE_DISTINCT_FROM:
		return probe_null || stored_null ? probe_null != stored_null : probe != stored;
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		return probe_null || stored_null ? probe_null == stored_null : probe == stored;
	default:
		break;
	}
	if (probe_null || stored_null) {
		return false;
	}
	switch (comparison) {
	case ExpressionType::COMPARE_EQUAL:
		return probe == stored;
	case ExpressionType::COMPARE_NOTEQUAL:
		return probe != stored;
	case ExpressionType::COMPARE_LESSTHAN:
		return probe < stored;
	case ExpressionType::COMPARE_GREATERTHAN:
		return probe > stored;
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		return probe <= stored;
	default:
		return probe >= stored;
	}
}

//! Values of one type in ascending order; the values of one group are equal to each other.
struct OrderCase {
	std::string name;
	LogicalType type;
	std::vector<std::vector<Value>> groups;
};

Value Interval(int32_t months, int32_t days, int64_t micros) {
	return Value::INTERVAL(months, days, micros);
}

Value Huge(int64_t upper, uint64_t lower) {
	hugeint_t value;
	value.upper = upper;
	value.lower = lower;
	return Value::HUGEINT(value);
}

Value UHuge(uint64_t upper, uint64_t lower) {
	uhugeint_t value;
	value.upper = upper;
	value.lower = lower;
	return Value::UHUGEINT(value);
}

Value Blob(const std::string &bytes) {
	return Value(std::string(bytes));
}

std::vector<OrderCase> OrderCases() {
	const float fnan = std::numeric_limits<float>::quiet_NaN();
	const double dnan = std::numeric_limits<double>::quiet_NaN();
	const double dinf = std::numeric_limits<double>::infinity();
	const float finf = std::numeric_limits<float>::infinity();
	const std::string long_a = "a string well beyond the inline limit";
	return {
	    {"BOOLEAN", LogicalType::BOOLEAN, {{Value::BOOLEAN(false)}, {Value::BOOLEAN(true)}}},
	    // 0x80 is the smallest TINYINT and a large UTINYINT: signed and unsigned order differ
	    {"TINYINT", LogicalType::TINYINT, {{Value::TINYINT(-128)}, {Value::TINYINT(1)}, {Value::TINYINT(127)}}},
	    {"UTINYINT", LogicalType::UTINYINT, {{Value::UTINYINT(1)}, {Value::UTINYINT(128)}, {Value::UTINYINT(255)}}},
	    {"SMALLINT", LogicalType::SMALLINT, {{Value::SMALLINT(-32768)}, {Value::SMALLINT(-1)}, {Value::SMALLINT(256)}}},
	    {"USMALLINT",
	     LogicalType::USMALLINT,
	     {{Value::USMALLINT(1)}, {Value::USMALLINT(256)}, {Value::USMALLINT(65535)}}},
	    {"INTEGER",
	     LogicalType::INTEGER,
	     {{Value::INTEGER(-2147483647 - 1)}, {Value::INTEGER(0)}, {Value::INTEGER(65536)}}},
	    {"UINTEGER",
	     LogicalType::UINTEGER,
	     {{Value::UINTEGER(7)}, {Value::UINTEGER(0x80000000U)}, {Value::UINTEGER(0xFFFFFFFFU)}}},
	    {"BIGINT",
	     LogicalType::BIGINT,
	     {{Value::BIGINT(std::numeric_limits<int64_t>::min())}, {Value::BIGINT(-5)}, {Value::BIGINT(1LL << 40)}}},
	    {"UBIGINT",
	     LogicalType::UBIGINT,
	     {{Value::UBIGINT(3)}, {Value::UBIGINT(1ULL << 63)}, {Value::UBIGINT(std::numeric_limits<uint64_t>::max())}}},
	    // the order follows the signed upper half first, then the unsigned lower half
	    {"HUGEINT", LogicalType::HUGEINT, {{Huge(-1, 5)}, {Huge(0, 1)}, {Huge(0, 1ULL << 63)}, {Huge(1, 0)}}},
	    {"UHUGEINT", LogicalType::UHUGEINT, {{UHuge(0, 9)}, {UHuge(1, 0)}, {UHuge(1ULL << 63, 0)}}},
	    // -0.0 equals +0.0; NaN equals NaN and orders above +infinity
	    {"FLOAT",
	     LogicalType::FLOAT,
	     {{Value::FLOAT(-finf)},
	      {Value::FLOAT(-0.0f), Value::FLOAT(0.0f)},
	      {Value::FLOAT(2.5f)},
	      {Value::FLOAT(finf)},
	      {Value::FLOAT(fnan), Value::FLOAT(-fnan)}}},
	    {"DOUBLE",
	     LogicalType::DOUBLE,
	     {{Value::DOUBLE(-1e300)},
	      {Value::DOUBLE(-0.0), Value::DOUBLE(0.0)},
	      {Value::DOUBLE(dinf)},
	      {Value::DOUBLE(dnan), Value::DOUBLE(-dnan)}}},
	    // a month counts 30 days and a day 86,400,000,000 microseconds
	    {"INTERVAL",
	     LogicalType::INTERVAL,
	     {{Interval(0, -1, 0)},
	      {Interval(0, 0, 5)},
	      {Interval(1, 0, 0), Interval(0, 30, 0), Interval(0, 0, 2592000000000LL)},
	      {Interval(1, 0, 1)}}},
	    // unsigned bytes; a proper prefix first; equal long strings at different addresses
	    {"VARCHAR",
	     LogicalType::VARCHAR,
	     {{Value("")},
	      {Value("a")},
	      {Blob(std::string("a\0", 2))},
	      {Value(long_a), Value(std::string(long_a))},
	      {Value(long_a + "!")},
	      {Value("b")},
	      {Value("\xC3\xA9")}}},
	};
}

//! Every pair of the case's values (NULL included) as probe and stored value, under every
//! comparison, in both variants and both validity types. The key is column 9 of ten: its
//! validity bit is bit 1 of the second validity byte and its offset is not aligned.
void CheckOrderCase(const OrderCase &order_case, TupleDataValidityType validity) {
	const auto &type = order_case.type;
	std::vector<std::pair<Value, int>> values;
	for (idx_t rank = 0; rank < order_case.groups.size(); rank++) {
		for (auto &value : order_case.groups[rank]) {
			values.emplace_back(value, int(rank));
		}
	}
	values.emplace_back(Value(type), -1);
	const bool stored_nulls = validity == TupleDataValidityType::CAN_HAVE_NULL_VALUES;

	vector<LogicalType> types(9, LogicalType::TINYINT);
	types.push_back(type);
	TupleDataLayout layout;
	layout.Initialize(types, validity);

	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), types);
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	std::vector<std::pair<int, int>> ranks;
	for (auto &probe_value : values) {
		for (auto &stored_value : values) {
			if (!stored_nulls && stored_value.second < 0) {
				continue;
			}
			const auto row = ranks.size();
			// the neighbouring validity bits are clear, and must not count
			for (idx_t column = 0; column < 9; column++) {
				probe.columns[column].SetValue(row, Value(LogicalType::TINYINT));
				stored.columns[column].SetValue(row, stored_nulls ? Value(LogicalType::TINYINT) : Value::TINYINT(0));
			}
			probe.columns[9].SetValue(row, probe_value.first);
			stored.columns[9].SetValue(row, stored_value.first);
			ranks.emplace_back(probe_value.second, stored_value.second);
		}
	}
	probe.SetRowCount(ranks.size());
	stored.SetRowCount(ranks.size());
	StoredRows rows(layout, stored);

	std::vector<sel_t> incoming;
	for (idx_t row = 0; row < ranks.size(); row++) {
		incoming.push_back(sel_t(row));
	}
	for (auto comparison : ALL_COMPARISONS) {
		for (bool collect : {false, true}) {
			SCOPED_TRACE(EnumUtil::ToString(comparison) + (collect ? " collecting failures" : ""));
			RowMatcher matcher;
			matcher.Initialize(collect, layout, {comparison}, {9});
			auto result = RunMatch(matcher, collect, probe, rows.row_locations, incoming, 3);
			MatchResult expected;
			for (idx_t row = 0; row < ranks.size(); row++) {
				auto &target =
				    Expected(comparison, ranks[row].first, ranks[row].second) ? expected.matched : expected.failed;
				target.push_back(sel_t(row));
			}
			EXPECT_EQ(result.matched, expected.matched);
			if (collect) {
				EXPECT_EQ(result.failed, expected.failed);
			}
		}
	}
}

} // namespace

TEST(RowMatcher, ComparesEveryTypeUnderEveryComparison) {
	for (auto &order_case : OrderCases()) {
		for (auto validity :
		     {TupleDataValidityType::CAN_HAVE_NULL_VALUES, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES}) {
			SCOPED_TRACE(order_case.name + " " + EnumUtil::ToString(validity));
			CheckOrderCase(order_case, validity);
		}
	}
}

TEST(RowMatcher, NullsMatchOnlyUnderTheDistinctForms) {
	vector<LogicalType> types{LogicalType::INTEGER};
	TupleDataLayout layout;
	layout.Initialize(types);
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), types);
	// rows: NULL against NULL, NULL against 1, 1 against NULL, 1 against 1
	const std::vector<std::pair<Value, Value>> pairs{{Value(LogicalType::INTEGER), Value(LogicalType::INTEGER)},
	                                                 {Value(LogicalType::INTEGER), Value::INTEGER(1)},
	                                                 {Value::INTEGER(1), Value(LogicalType::INTEGER)},
	                                                 {Value::INTEGER(1), Value::INTEGER(1)}};
	for (idx_t row = 0; row < pairs.size(); row++) {
		probe.columns[0].SetValue(row, pairs[row].first);
		stored.columns[0].SetValue(row, pairs[row].second);
	}
	probe.SetRowCount(pairs.size());
	stored.SetRowCount(pairs.size());
	StoredRows rows(layout, stored);

	const std::vector<std::pair<ExpressionType, std::vector<sel_t>>> cases{
	    {ExpressionType::COMPARE_EQUAL, {3}},
	    {ExpressionType::COMPARE_NOTEQUAL, {}},
	    {ExpressionType::COMPARE_GREATERTHANOREQUALTO, {3}},
	    {ExpressionType::COMPARE_NOT_DISTINCT_FROM, {0, 3}},
	    {ExpressionType::COMPARE_DISTINCT_FROM, {1, 2}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(EnumUtil::ToString(test_case.first));
		RowMatcher matcher;
		matcher.Initialize(true, layout, {test_case.first});
		auto result = RunMatch(matcher, true, probe, rows.row_locations, {0, 1, 2, 3});
		EXPECT_EQ(result.matched, test_case.second);
		EXPECT_EQ(result.matched.size() + result.failed.size(), 4u);
	}
}

TEST(RowMatcher, NarrowsTheSelectionInPlaceAndAppendsFailures) {
	vector<LogicalType> types{LogicalType::INTEGER, LogicalType::VARCHAR};
	TupleDataLayout layout;
	layout.Initialize(types);
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), types);
	// rows 0 and 12 differ in the integer, rows 3 and 7 in the string
	for (idx_t row = 0; row < 16; row++) {
		auto text = TestString(row, row % 2 ? 30 : 5);
		stored.columns[0].SetValue(row, Value::INTEGER(int32_t(row)));
		stored.columns[1].SetValue(row, Value(text));
		probe.columns[0].SetValue(row, Value::INTEGER(int32_t(row == 0 || row == 12 ? row + 100 : row)));
		probe.columns[1].SetValue(row, Value(row == 3 || row == 7 ? text + "x" : text));
	}
	stored.SetRowCount(16);
	probe.SetRowCount(16);
	StoredRows rows(layout, stored);

	RowMatcher matcher;
	matcher.Initialize(true, layout, {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_EQUAL});
	auto result = RunMatch(matcher, true, probe, rows.row_locations, {5, 0, 12, 3, 7, 9}, 2);
	EXPECT_EQ(result.matched, (std::vector<sel_t>{5, 9}));
	// the failures of the first column come before those of the second
	EXPECT_EQ(result.failed, (std::vector<sel_t>{0, 12, 3, 7}));

	RowMatcher plain;
	plain.Initialize(false, layout, {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_EQUAL});
	result = RunMatch(plain, false, probe, rows.row_locations, {5, 0, 12, 3, 7, 9}, 2);
	EXPECT_EQ(result.matched, (std::vector<sel_t>{5, 9}));

	// everything matches: the selection stays as it was
	result = RunMatch(matcher, true, probe, rows.row_locations, {15, 1, 2});
	EXPECT_EQ(result.matched, (std::vector<sel_t>{15, 1, 2}));
	EXPECT_TRUE(result.failed.empty());

	// an empty selection: every kernel runs and finds nothing
	result = RunMatch(matcher, true, probe, rows.row_locations, {});
	EXPECT_TRUE(result.matched.empty());
	EXPECT_TRUE(result.failed.empty());

	// a matcher on column 1 alone, chosen by the column list
	RowMatcher second;
	second.Initialize(true, layout, {ExpressionType::COMPARE_NOTEQUAL}, {1});
	result = RunMatch(second, true, probe, rows.row_locations, {0, 3, 7, 8});
	EXPECT_EQ(result.matched, (std::vector<sel_t>{3, 7}));
	EXPECT_EQ(result.failed, (std::vector<sel_t>{0, 8}));
}

TEST(RowMatcher, WithoutComparisonsReturnsTheCount) {
	RowMatcher never_initialized;
	DataChunk probe;
	Vector row_locations(LogicalType::POINTER);
	vector<TupleDataVectorFormat> formats;
	SelectionVector selection(4);
	idx_t no_match_count = 7;
	EXPECT_EQ(never_initialized.Match(probe, formats, selection, 4, row_locations, nullptr, no_match_count), 4u);
	EXPECT_EQ(no_match_count, 7u);

	TupleDataLayout layout;
	layout.Initialize({LogicalType::INTEGER});
	RowMatcher empty;
	empty.Initialize(true, layout, {});
	EXPECT_EQ(empty.Match(probe, formats, selection, 3, row_locations, nullptr, no_match_count), 3u);
	EXPECT_EQ(no_match_count, 7u);
}

TEST(RowMatcher, ProbesThroughConstantAndDictionaryVectors) {
	vector<LogicalType> types{LogicalType::BIGINT};
	TupleDataLayout layout;
	layout.Initialize(types);
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t row = 0; row < 6; row++) {
		stored.columns[0].SetValue(row, Value::BIGINT(int64_t(row % 3)));
	}
	stored.SetRowCount(6);
	StoredRows rows(layout, stored);

	RowMatcher matcher;
	matcher.Initialize(true, layout, {ExpressionType::COMPARE_EQUAL});

	// a constant probe compares its one value with each row
	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), types);
	probe.columns[0].Reference(Value::BIGINT(1));
	probe.SetRowCount(6);
	auto result = RunMatch(matcher, true, probe, rows.row_locations, {0, 1, 2, 3, 4, 5});
	EXPECT_EQ(result.matched, (std::vector<sel_t>{1, 4}));
	EXPECT_EQ(result.failed, (std::vector<sel_t>{0, 2, 3, 5}));

	// a dictionary probe reads its values through the dictionary's selection
	Vector source(LogicalType::BIGINT, 3);
	for (idx_t i = 0; i < 3; i++) {
		source.SetValue(i, Value::BIGINT(int64_t(i)));
	}
	SelectionVector dictionary(6);
	for (idx_t i = 0; i < 6; i++) {
		dictionary.SetIndex(i, 2 - i % 3);
	}
	probe.columns[0].Slice(source, dictionary, 6);
	result = RunMatch(matcher, true, probe, rows.row_locations, {5, 4, 3, 2, 1, 0});
	EXPECT_EQ(result.matched, (std::vector<sel_t>{4, 1}));
	EXPECT_EQ(result.failed, (std::vector<sel_t>{5, 3, 2, 0}));
}

// Many rows, two keys, random row addresses and NULLs, checked against Value comparisons.
TEST(RowMatcher, MatchesTwoKeysLikeValueComparison) {
	vector<LogicalType> types{LogicalType::BIGINT, LogicalType::VARCHAR};
	TupleDataLayout layout;
	layout.Initialize(types);
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), types);
	std::mt19937 random(42);
	auto random_value = [&](idx_t column) {
		auto pick = random() % 5;
		if (pick == 0) {
			return Value(types[column]);
		}
		if (column == 0) {
			return Value::BIGINT(int64_t(pick));
		}
		return Value(TestString(pick, pick % 2 ? 20 : 3));
	};
	const idx_t count = DEFAULT_VECTOR_CAPACITY;
	for (idx_t row = 0; row < count; row++) {
		for (idx_t column = 0; column < 2; column++) {
			stored.columns[column].SetValue(row, random_value(column));
			probe.columns[column].SetValue(row, random_value(column));
		}
	}
	stored.SetRowCount(count);
	probe.SetRowCount(count);
	StoredRows rows(layout, stored);
	// probe row i is compared with a random stored row
	Vector row_locations(LogicalType::POINTER);
	std::vector<idx_t> partner(count);
	for (idx_t row = 0; row < count; row++) {
		partner[row] = random() % count;
		FlatVector::GetData<data_ptr_t>(row_locations)[row] =
		    FlatVector::GetData<data_ptr_t>(rows.row_locations)[partner[row]];
	}
	std::vector<sel_t> incoming;
	for (idx_t row = 0; row < count; row++) {
		incoming.push_back(sel_t((row * 7) % count));
	}

	RowMatcher matcher;
	matcher.Initialize(true, layout,
	                   {ExpressionType::COMPARE_NOT_DISTINCT_FROM, ExpressionType::COMPARE_NOT_DISTINCT_FROM});
	auto result = RunMatch(matcher, true, probe, row_locations, incoming);
	std::vector<sel_t> expected;
	for (auto row : incoming) {
		bool same = true;
		for (idx_t column = 0; column < 2; column++) {
			same = same && Value::NotDistinctFrom(probe.columns[column].GetValue(row),
			                                      stored.columns[column].GetValue(partner[row]));
		}
		if (same) {
			expected.push_back(row);
		}
	}
	EXPECT_EQ(result.matched, expected);
	EXPECT_GT(expected.size(), 20u);
	EXPECT_EQ(result.matched.size() + result.failed.size(), count);
}

// Rows appended to a collection, long strings in its heap blocks, read back by address.
TEST(RowMatcher, MatchesRowsOfATupleDataCollection) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE};
	auto layout = MakeLayout(types);
	TupleDataCollection collection(db.GetBufferManager(), layout);
	const idx_t count = 1000;
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	FillTestChunk(stored, types, 0, count);
	collection.Append(stored);

	TupleDataChunkIterator iterator(collection, TupleDataPinProperties::KEEP_EVERYTHING_PINNED, true);
	ASSERT_EQ(iterator.GetCurrentChunkCount(), count);
	Vector row_locations(LogicalType::POINTER);
	// probe row i meets stored row i, then stored row (i + 7) % count
	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), types);
	FillTestChunk(probe, types, 0, count);
	RowMatcher matcher;
	matcher.Initialize(true, *layout,
	                   {ExpressionType::COMPARE_NOT_DISTINCT_FROM, ExpressionType::COMPARE_NOT_DISTINCT_FROM,
	                    ExpressionType::COMPARE_NOT_DISTINCT_FROM});
	std::vector<sel_t> incoming;
	for (idx_t row = 0; row < count; row++) {
		incoming.push_back(sel_t(row));
	}
	for (idx_t shift : {idx_t(0), idx_t(7)}) {
		SCOPED_TRACE("shift " + std::to_string(shift));
		for (idx_t row = 0; row < count; row++) {
			FlatVector::GetData<data_ptr_t>(row_locations)[row] = iterator.GetRowLocations()[(row + shift) % count];
		}
		auto result = RunMatch(matcher, true, probe, row_locations, incoming);
		std::vector<sel_t> expected;
		for (idx_t row = 0; row < count; row++) {
			bool same = true;
			for (idx_t column = 0; column < types.size(); column++) {
				same = same && Value::NotDistinctFrom(probe.columns[column].GetValue(row),
				                                      stored.columns[column].GetValue((row + shift) % count));
			}
			if (same) {
				expected.push_back(sel_t(row));
			}
		}
		EXPECT_EQ(result.matched, expected);
		EXPECT_EQ(result.failed.size(), count - expected.size());
	}
}

TEST(RowMatcher, ChoosesNestedKernelsByComparison) {
	auto inner = LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"y", LogicalType::VARCHAR}});
	auto list = LogicalType::LIST(LogicalType::INTEGER);
	auto type = LogicalType::STRUCT({{"a", LogicalType::BIGINT}, {"b", inner}, {"c", list}});

	for (auto comparison : {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_NOT_DISTINCT_FROM}) {
		auto function = RowMatcher::GetMatchFunction(true, type, comparison);
		ASSERT_EQ(function.child_functions.size(), 3u);
		EXPECT_TRUE(function.child_functions[0].child_functions.empty());
		EXPECT_EQ(function.child_functions[1].child_functions.size(), 2u);
		EXPECT_TRUE(function.child_functions[2].child_functions.empty());
		// fields always compare with NOT DISTINCT FROM: the same kernel as a plain column gets
		EXPECT_EQ(function.child_functions[0].function,
		          RowMatcher::GetMatchFunction(true, LogicalType::BIGINT, ExpressionType::COMPARE_NOT_DISTINCT_FROM)
		              .function);
		EXPECT_NE(function.child_functions[0].function,
		          RowMatcher::GetMatchFunction(false, LogicalType::BIGINT, ExpressionType::COMPARE_NOT_DISTINCT_FROM)
		              .function);
	}
	EXPECT_TRUE(RowMatcher::GetMatchFunction(false, type, ExpressionType::COMPARE_GREATERTHAN).child_functions.empty());
	for (auto comparison : ALL_COMPARISONS) {
		EXPECT_TRUE(RowMatcher::GetMatchFunction(false, list, comparison).child_functions.empty());
		EXPECT_TRUE(RowMatcher::GetMatchFunction(true, LogicalType::ARRAY(LogicalType::INTEGER, 2), comparison)
		                .child_functions.empty());
	}

	// nested keys are chosen but not matched yet
	TupleDataLayout layout;
	layout.Initialize({type});
	RowMatcher matcher;
	matcher.Initialize(true, layout, {ExpressionType::COMPARE_EQUAL});
	DataChunk probe;
	probe.Initialize(Allocator::DefaultAllocator(), {type});
	probe.SetRowCount(1);
	Vector row_locations(LogicalType::POINTER);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { RunMatch(matcher, true, probe, row_locations, {0}); }),
	          "Matching rows on a key column of type " + type.ToString() + " is not implemented yet");
}

TEST(RowMatcher, RejectsColumnsTypesAndComparisonsWithoutKernel) {
	auto list = LogicalType::LIST(LogicalType::INTEGER);
	auto structure = LogicalType::STRUCT({{"a", LogicalType::INTEGER}});
	TupleDataLayout layout;
	layout.Initialize({LogicalType::BOOLEAN, list, structure});
	auto initialize = [&](vector<ExpressionType> comparisons, vector<idx_t> columns) {
		return [&layout, comparisons, columns]() {
			RowMatcher matcher;
			matcher.Initialize(true, layout, comparisons, columns);
		};
	};
	EXPECT_EQ(
	    ErrorMessage<InternalException>(initialize(
	        {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_EQUAL}, {0, 1})),
	    "Attempted to access index 2 within vector of size 2");
	EXPECT_EQ(ErrorMessage<InternalException>(initialize({ExpressionType::COMPARE_EQUAL}, {3})),
	          "Attempted to access index 3 within vector of size 3");
	EXPECT_EQ(ErrorMessage<InternalException>(initialize({ExpressionType::COMPARE_IN}, {0})),
	          "Unsupported ExpressionType for RowMatcher::GetMatchFunction: COMPARE_IN");
	EXPECT_EQ(ErrorMessage<InternalException>(initialize({ExpressionType::COMPARE_IN}, {1})),
	          "Unsupported ExpressionType for RowMatcher::GetListMatchFunction: COMPARE_IN");
	EXPECT_EQ(ErrorMessage<InternalException>(initialize({ExpressionType::COMPARE_IN}, {2})),
	          "Unsupported ExpressionType for RowMatcher::GetStructMatchFunction: COMPARE_IN");
	// an empty column list stands for columns 0 to n-1
	EXPECT_EQ(ErrorMessage<InternalException>(initialize(
	              {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_IN}, {})),
	          "Unsupported ExpressionType for RowMatcher::GetStructMatchFunction: COMPARE_IN");

	// the physical type is rejected before the comparison is looked at
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { RowMatcher::GetMatchFunction(false, LogicalType::INVALID, ExpressionType::COMPARE_IN); }),
	          "Unsupported PhysicalType for RowMatcher::GetMatchFunction: INVALID");
	auto bad_field = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType(LogicalTypeId::USER)}});
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { RowMatcher::GetMatchFunction(true, bad_field, ExpressionType::COMPARE_EQUAL); }),
	          "Unsupported PhysicalType for RowMatcher::GetMatchFunction: UNKNOWN");
}

TEST(RowMatcher, KernelChecksItsArgumentsBeforeReadingRows) {
	vector<LogicalType> types{LogicalType::FLOAT, LogicalType::TINYINT};
	TupleDataLayout layout;
	layout.Initialize(types);
	DataChunk stored;
	stored.Initialize(Allocator::DefaultAllocator(), types);
	stored.columns[0].SetValue(0, Value::FLOAT(1));
	stored.columns[1].SetValue(0, Value::TINYINT(1));
	stored.SetRowCount(1);
	StoredRows rows(layout, stored);

	struct Case {
		std::string name;
		LogicalType kernel_type;
		LogicalType probe_type;
		bool row_addresses;
		idx_t column_index;
		std::string message;
	};
	const std::vector<Case> cases{
	    {"double probe for a float kernel", LogicalType::FLOAT, LogicalType::DOUBLE, true, 0,
	     "Expected unified vector format of type FLOAT, but found type DOUBLE"},
	    {"bigint probe for a hugeint kernel", LogicalType::HUGEINT, LogicalType::BIGINT, true, 0,
	     "Expected unified vector format of type INT128, but found type INT64"},
	    {"row locations of another type", LogicalType::FLOAT, LogicalType::FLOAT, false, 0,
	     "Expected vector of type UINT64, but found vector of type INT32"},
	    {"column beyond the layout", LogicalType::FLOAT, LogicalType::FLOAT, true, 2,
	     "Attempted to access index 2 within vector of size 2"},
	    {"boolean probe for a tinyint kernel", LogicalType::TINYINT, LogicalType::BOOLEAN, true, 1, ""},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		DataChunk probe;
		probe.Initialize(Allocator::DefaultAllocator(), {test_case.probe_type});
		probe.columns[0].SetValue(0, test_case.probe_type == LogicalType::BOOLEAN
		                                 ? Value::BOOLEAN(true)
		                                 : Value(1).DefaultCastAs(test_case.probe_type));
		probe.SetRowCount(1);
		ProbeFormats formats(probe);
		Vector integers(LogicalType::INTEGER);
		Vector &row_locations = test_case.row_addresses ? rows.row_locations : integers;
		auto function = RowMatcher::GetMatchFunction(true, test_case.kernel_type, ExpressionType::COMPARE_EQUAL);
		// also with nothing to compare
		for (idx_t count : {idx_t(0), idx_t(1)}) {
			SelectionVector selection(1);
			selection.SetIndex(0, 0);
			SelectionVector no_match(1);
			idx_t no_match_count = 0;
			auto run = [&]() {
				return function.function(probe.columns[0], formats.state.vector_data[0], selection, count, layout,
				                         row_locations, test_case.column_index, function.child_functions, &no_match,
				                         no_match_count);
			};
			if (test_case.message.empty()) {
				// the byte of true is 1, like the stored TINYINT
				EXPECT_EQ(run(), count);
			} else {
				EXPECT_EQ(ErrorMessage<InternalException>(run), test_case.message);
				EXPECT_EQ(no_match_count, 0u);
			}
		}
	}
}

} // namespace vellum
