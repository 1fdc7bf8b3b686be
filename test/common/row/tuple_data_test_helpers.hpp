#pragma once

#include "../../helpers/error_capture.hpp"
#include "../spilling_buffer_manager.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate_function.hpp"

#include <gtest/gtest.h>

#include <string>

// Shared pieces of the tuple data tests: aggregates of a given state size, deterministic column
// values (with NULLs and strings on both sides of the 12-byte inline limit), and chunk checks.

namespace vellum {

inline void TestAggregateDestructor(Vector &, AggregateInputData &, idx_t) {}

//! An aggregate whose state takes payload_size bytes in a row.
inline AggregateObject MakeTestAggregate(idx_t payload_size, bool with_destructor) {
	AggregateFunction function(vector<LogicalType>(), LogicalType::BIGINT, nullptr, nullptr, nullptr, nullptr, nullptr,
	                           nullptr, nullptr, with_destructor ? TestAggregateDestructor : nullptr);
	return AggregateObject(std::move(function), nullptr, 0, payload_size, AggregateType::NON_DISTINCT,
	                       PhysicalType::INT64);
}

inline shared_ptr<TupleDataLayout>
MakeLayout(const vector<LogicalType> &types,
           TupleDataValidityType validity = TupleDataValidityType::CAN_HAVE_NULL_VALUES) {
	auto layout = make_shared_ptr<TupleDataLayout>();
	layout->Initialize(types, validity);
	return layout;
}

//! A string of `length` bytes that differs from row to row.
inline std::string TestString(idx_t row, idx_t length) {
	std::string result;
	for (idx_t i = 0; i < length; i++) {
		result += char('a' + (row * 7 + i) % 26);
	}
	return result;
}

//! The value of a column at a row: NULL every null_every rows (never when 0), strings of
//! lengths cycling over 0 to 40 bytes.
inline Value TestValue(const LogicalType &type, idx_t row, idx_t null_every = 7) {
	if (null_every != 0 && row % null_every == null_every - 1) {
		return Value(type);
	}
	const auto number = int64_t(row % 100);
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
		return Value::BOOLEAN(row % 3 == 0);
	case LogicalTypeId::VARCHAR:
		return Value(TestString(row, row % 41));
	case LogicalTypeId::BLOB: {
		auto text = TestString(row + 3, row % 29);
		return Value::BLOB(const_data_ptr_cast(text.data()), text.size());
	}
	case LogicalTypeId::INTERVAL:
		return Value::INTERVAL(int32_t(row % 13), int32_t(row % 31), int64_t(row) * 1000);
	case LogicalTypeId::FLOAT:
		return Value::FLOAT(float(row) / 4);
	case LogicalTypeId::DOUBLE:
		return Value::DOUBLE(double(row) / 8 - 50);
	case LogicalTypeId::HUGEINT: {
		hugeint_t value;
		value.lower = row * 0x9E3779B97F4A7C15ULL;
		value.upper = int64_t(row) - 1000;
		return Value::HUGEINT(value);
	}
	case LogicalTypeId::UHUGEINT: {
		uhugeint_t value;
		value.lower = row;
		value.upper = row * 3;
		return Value::UHUGEINT(value);
	}
	case LogicalTypeId::DATE:
		return Value::DATE(date_t(int32_t(row) - 5000));
	case LogicalTypeId::TIMESTAMP:
		return Value::TIMESTAMP(timestamp_t(int64_t(row) * 1000000007LL));
	default:
		return Value::Numeric(type, type.IsSigned() ? number - 50 : number);
	}
}

//! A chunk of `count` rows (at most 2048), row r holding TestValue(type, first_row + r).
inline void FillTestChunk(DataChunk &chunk, const vector<LogicalType> &types, idx_t first_row, idx_t count,
                          idx_t null_every = 7) {
	chunk.Reset();
	for (idx_t column = 0; column < types.size(); column++) {
		for (idx_t row = 0; row < count; row++) {
			chunk.columns[column].SetValue(row, TestValue(types[column], (first_row + row) * (column + 1), null_every));
		}
	}
	chunk.SetRowCount(count);
}

//! Whether row `row` of the chunk holds the values FillTestChunk put at first_row + row.
inline ::testing::AssertionResult ChunkRowMatches(DataChunk &chunk, const vector<LogicalType> &types, idx_t row,
                                                  idx_t expected_row, idx_t null_every = 7) {
	for (idx_t column = 0; column < types.size(); column++) {
		auto expected = TestValue(types[column], expected_row * (column + 1), null_every);
		auto actual = chunk.columns[column].GetValue(row);
		if (!Value::NotDistinctFrom(expected, actual)) {
			return ::testing::AssertionFailure() << "row " << row << " column " << column << ": expected "
			                                     << expected.ToString() << ", found " << actual.ToString();
		}
	}
	return ::testing::AssertionSuccess();
}

} // namespace vellum
