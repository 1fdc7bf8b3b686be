#include "core_functions/aggregate/distributive_functions.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/bignum.hpp"
#include "vellum/common/types/hugeint.hpp"

#include "../helpers/error_capture.hpp"
#include "core_aggregate_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace vellum {
namespace {

using namespace core_test;

class ProductAndBooleanAggregates : public CoreAggregateFixture {};

Value Bool(bool value) {
	return Value::BOOLEAN(value);
}
const Value NULL_BOOL = Value(LogicalType::BOOLEAN);

TEST_F(ProductAndBooleanAggregates, RecordsAndTheirDependence) {
	struct Case {
		const char *name;
		LogicalType argument;
		LogicalType result;
		AggregateOrderDependent order;
		AggregateDistinctDependent distinct;
	};
	const Case cases[] = {
	    {"product", LogicalType::DOUBLE, LogicalType::DOUBLE, AggregateOrderDependent::ORDER_DEPENDENT,
	     AggregateDistinctDependent::DISTINCT_DEPENDENT},
	    {"bool_and", LogicalType::BOOLEAN, LogicalType::BOOLEAN, AggregateOrderDependent::NOT_ORDER_DEPENDENT,
	     AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT},
	    {"bool_or", LogicalType::BOOLEAN, LogicalType::BOOLEAN, AggregateOrderDependent::NOT_ORDER_DEPENDENT,
	     AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT},
	    {"count_if", LogicalType::BOOLEAN, LogicalType::HUGEINT, AggregateOrderDependent::NOT_ORDER_DEPENDENT,
	     AggregateDistinctDependent::DISTINCT_DEPENDENT},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto function = Bound(test_case.name, test_case.argument);
		EXPECT_EQ(function.arguments, vector<LogicalType>{test_case.argument});
		EXPECT_EQ(function.return_type, test_case.result);
		EXPECT_EQ(function.order_dependent, test_case.order);
		EXPECT_EQ(function.distinct_dependent, test_case.distinct);
		EXPECT_EQ(function.null_handling, FunctionNullHandling::DEFAULT_NULL_HANDLING);
		EXPECT_EQ(function.bind, nullptr);
		EXPECT_EQ(function.statistics, nullptr);
		EXPECT_EQ(function.destructor, nullptr);
	}
}

TEST_F(ProductAndBooleanAggregates, FoldsSkipNullsAndEmptyGroupsAreNull) {
	struct Case {
		const char *name;
		vector<Value> rows;
		std::string expected;
	};
	const Case cases[] = {
	    {"bool_and", {Bool(true), NULL_BOOL, Bool(true)}, "true"},
	    {"bool_and", {Bool(true), Bool(true), Bool(false)}, "false"},
	    {"bool_and", {NULL_BOOL, NULL_BOOL}, "NULL"},
	    {"bool_and", {}, "NULL"},
	    {"bool_or", {Bool(false), NULL_BOOL}, "false"},
	    {"bool_or", {Bool(false), NULL_BOOL, Bool(true)}, "true"},
	    {"bool_or", {Bool(false), Bool(false)}, "false"},
	    {"bool_or", {}, "NULL"},
	    {"count_if", {Bool(true), NULL_BOOL, Bool(true)}, "2"},
	    {"count_if", {Bool(false)}, "0"},
	    {"count_if", {NULL_BOOL}, "NULL"},
	};
	for (auto &test_case : cases) {
		auto function = Bound(test_case.name, LogicalType::BOOLEAN);
		for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
			SCOPED_TRACE(std::string(test_case.name) + " " + LayoutName(layout) + " -> " + test_case.expected);
			EXPECT_EQ(Text(Fold(function, LogicalType::BOOLEAN, test_case.rows, layout)), test_case.expected);
		}
	}
	auto product = Bound("product", LogicalType::DOUBLE);
	auto product_of = [&](const vector<Value> &rows) { return Text(Fold(product, LogicalType::DOUBLE, rows)); };
	EXPECT_EQ(product_of({Value::DOUBLE(2), Value(LogicalType::DOUBLE), Value::DOUBLE(3)}), "6.0");
	EXPECT_EQ(product_of({Value::DOUBLE(2), Value::DOUBLE(3), Value::DOUBLE(4)}), "24.0");
	EXPECT_EQ(product_of({Value::DOUBLE(0)}), "0.0");
	EXPECT_EQ(product_of({}), "NULL");
	EXPECT_EQ(product_of({Value(LogicalType::DOUBLE)}), "NULL");
	EXPECT_TRUE(
	    std::isinf(Fold(product, LogicalType::DOUBLE, {Value::DOUBLE(1e200), Value::DOUBLE(1e200)}).GetValue<double>()));
}

TEST_F(ProductAndBooleanAggregates, ConstantRunsFoldLikeSeparateRows) {
	auto product = Bound("product", LogicalType::DOUBLE);
	vector<Value> rows(2048, Value::DOUBLE(1.0001));
	// one multiplication per row, not a power: bit for bit the same as the flat rows
	EXPECT_EQ(FoldConstant(product, Value::DOUBLE(1.0001), 2048).GetValue<double>(),
	          Fold(product, LogicalType::DOUBLE, rows).GetValue<double>());
	EXPECT_EQ(FoldConstant(Bound("bool_and", LogicalType::BOOLEAN), Bool(false), 2049), Bool(false));
	EXPECT_EQ(FoldConstant(Bound("bool_or", LogicalType::BOOLEAN), Bool(true), 2049), Bool(true));
	EXPECT_TRUE(FoldConstant(Bound("bool_or", LogicalType::BOOLEAN), NULL_BOOL, 2049).IsNull());
}

TEST_F(ProductAndBooleanAggregates, EmptyPartialStatesChangeNothing) {
	struct Case {
		const char *name;
		LogicalType type;
		Value value;
	};
	const Case cases[] = {{"bool_and", LogicalType::BOOLEAN, Bool(false)},
	                      {"bool_or", LogicalType::BOOLEAN, Bool(true)},
	                      {"bool_or", LogicalType::BOOLEAN, Bool(false)},
	                      {"product", LogicalType::DOUBLE, Value::DOUBLE(-2.5)},
	                      {"count_if", LogicalType::BOOLEAN, Bool(true)}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::string(test_case.name) + " " + test_case.value.ToString());
		auto function = Bound(test_case.name, test_case.type);
		StateArray states(function, 4);
		// state 0 holds a value, states 1 and 2 saw only NULLs, state 3 nothing
		auto value = MakeVector(test_case.type, {test_case.value}, Layout::FLAT);
		auto nulls = MakeVector(test_case.type, {Value(test_case.type)}, Layout::FLAT);
		states.Update(value, 1, 0);
		states.Update(nulls, 1, 1);
		states.Update(nulls, 1, 2);
		const auto expected = Text(states.Finalize(0));
		states.Combine(1, 0);
		EXPECT_EQ(Text(states.Finalize(0)), expected);
		states.Combine(1, 2);
		EXPECT_TRUE(states.Finalize(2).IsNull());
		states.Combine(0, 3);
		EXPECT_EQ(Text(states.Finalize(3)), expected);
	}
}

//! The stored bytes of a BIGNUM: the 3-byte header and the magnitude bytes, most significant
//! first, everything complemented when negative.
std::string BignumBytes(std::string magnitude, bool negative) {
	const uint32_t length = uint32_t(magnitude.size());
	uint32_t header = length | 0x800000;
	if (negative) {
		header = ~header;
		for (auto &byte : magnitude) {
			byte = char(~byte);
		}
	}
	std::string bytes;
	bytes += char((header >> 16) & 0xFF);
	bytes += char((header >> 8) & 0xFF);
	bytes += char(header & 0xFF);
	return bytes + magnitude;
}

//! The BIGNUM bytes of a 128-bit integer, without leading zero bytes.
std::string BignumOf(hugeint_t value) {
	const bool negative = value < hugeint_t(0);
	uhugeint_t magnitude;
	if (negative) {
		magnitude.lower = ~value.lower + 1;
		magnitude.upper = ~uint64_t(value.upper) + (magnitude.lower == 0 ? 1 : 0);
	} else {
		magnitude.lower = value.lower;
		magnitude.upper = uint64_t(value.upper);
	}
	std::string bytes;
	for (int shift = 120; shift >= 0; shift -= 8) {
		uint64_t half = shift >= 64 ? magnitude.upper : magnitude.lower;
		auto byte = char((half >> (shift % 64)) & 0xFF);
		if (!bytes.empty() || byte != 0) {
			bytes += byte;
		}
	}
	if (bytes.empty()) {
		bytes += char(0);
	}
	return BignumBytes(bytes, negative);
}

//! A BIGNUM vector of the values (already in stored form); a dictionary reads them in reverse.
Vector BignumVector(const vector<std::string> &values, Layout layout = Layout::FLAT) {
	const idx_t count = values.size();
	Vector child(LogicalType::BIGNUM, count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
	auto data = FlatVector::GetData<bignum_t>(child);
	for (idx_t i = 0; i < count; i++) {
		auto position = layout == Layout::DICTIONARY ? count - 1 - i : i;
		data[position] = bignum_t(StringVector::AddStringOrBlob(
		    child, string_t(values[i].data(), uint32_t(values[i].size()))));
	}
	if (layout != Layout::DICTIONARY) {
		return child;
	}
	SelectionVector sel(count);
	for (idx_t i = 0; i < count; i++) {
		sel.SetIndex(i, count - 1 - i);
	}
	return Vector(child, sel, count);
}

//! The bytes of the result of state index, or "NULL".
std::string BignumResult(StateArray &states, idx_t index) {
	auto pointers = states.Pointers({index});
	Vector result(LogicalType::BIGNUM);
	states.function.finalize(pointers, states.input_data, result, 1, 0);
	if (FlatVector::IsNull(result, 0)) {
		return "NULL";
	}
	return FlatVector::GetData<bignum_t>(result)[0].data.GetString();
}

TEST_F(ProductAndBooleanAggregates, BignumSumsAreExact) {
	auto sum = Bound("sum", LogicalType::BIGNUM);
	auto total = [&](const vector<std::string> &values, Layout layout = Layout::FLAT) {
		StateArray states(sum, 1);
		if (!values.empty()) {
			auto input = BignumVector(values, layout);
			states.Update(input, values.size());
		}
		return BignumResult(states, 0);
	};
	EXPECT_EQ(total({}), "NULL");
	EXPECT_EQ(total({BignumOf(1), BignumOf(-1)}), BignumOf(0));
	EXPECT_EQ(total({BignumOf(-300), BignumOf(100)}), BignumOf(-200));
	// beyond every fixed width: seventeen 0xFF bytes plus one
	const std::string ones = BignumBytes(std::string(17, char(0xFF)), false);
	EXPECT_EQ(total({ones, BignumOf(1)}), BignumBytes(std::string(1, char(1)) + std::string(17, char(0)), false));
	EXPECT_EQ(total({BignumOf(1), ones}, Layout::DICTIONARY),
	          BignumBytes(std::string(1, char(1)) + std::string(17, char(0)), false));
	// a constant run adds its value once per row
	StateArray constant(sum, 1);
	auto run = BignumVector({BignumOf(255)});
	run.SetVectorType(VectorType::CONSTANT_VECTOR);
	constant.Update(run, 3);
	EXPECT_EQ(BignumResult(constant, 0), BignumOf(765));

	// totals that grow and shrink across rows of both signs, against 128-bit arithmetic
	std::mt19937_64 random(52);
	vector<std::string> values;
	hugeint_t expected = 0;
	for (idx_t i = 0; i < 2049; i++) {
		auto value = hugeint_t(int64_t(random())) * hugeint_t(int64_t(random() % 1000000));
		expected += value;
		values.push_back(BignumOf(value));
	}
	EXPECT_EQ(total(values), BignumOf(expected));
	EXPECT_EQ(total(values, Layout::DICTIONARY), BignumOf(expected));

	// a combine into an unset target takes the source's total, into a set one it adds; the
	// source stays usable
	StateArray states(sum, 3);
	auto first = BignumVector({BignumOf(40)});
	auto second = BignumVector({BignumOf(2)});
	states.Update(first, 1, 0);
	states.Update(second, 1, 1);
	states.Combine(0, 2);
	EXPECT_EQ(BignumResult(states, 2), BignumOf(40));
	states.Combine(1, 2);
	EXPECT_EQ(BignumResult(states, 2), BignumOf(42));
	EXPECT_EQ(BignumResult(states, 0), BignumOf(40));
	states.Update(second, 1, 0);
	EXPECT_EQ(BignumResult(states, 0), BignumOf(42));
	EXPECT_EQ(BignumResult(states, 2), BignumOf(42));
	// a source that may be consumed lends its bytes
	StateArray consumed(sum, 2);
	consumed.input_data.combine_type = AggregateCombineType::ALLOW_DESTRUCTIVE;
	consumed.Update(first, 1, 0);
	consumed.Combine(0, 1);
	EXPECT_EQ(BignumResult(consumed, 1), BignumOf(40));
}

TEST_F(ProductAndBooleanAggregates, BignumTotalsBeyondTheLargestBignumFail) {
	auto sum = Bound("sum", LogicalType::BIGNUM);
	const std::string largest = BignumBytes(std::string(8388607, char(0xFF)), false);
	StateArray states(sum, 1);
	auto input = BignumVector({largest, largest});
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(input, 2); }),
	          "Overflow in Bignum Operation. A Bignum can hold max 8388607 data bytes. Current bignum has 8388608 "
	          "bytes.");
	const std::string smallest = BignumBytes(std::string(8388607, char(0xFF)), true);
	StateArray negative(sum, 1);
	auto negatives = BignumVector({smallest, smallest});
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { negative.Update(negatives, 2); }),
	          "Underflow in Bignum Operation. A Bignum can hold max 8388607 data bytes. Current bignum has 8388608 "
	          "bytes.");
}

} // namespace
} // namespace vellum
