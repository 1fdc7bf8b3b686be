#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/function/aggregate/first.hpp"

#include "../helpers/error_capture.hpp"
#include "aggregate_binding_fixture.hpp"
#include "aggregate_test_helpers.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

using namespace aggregate_test;
using arithmetic_test::Layout;
using arithmetic_test::LayoutName;
using arithmetic_test::MakeVector;

//! The value as text, "NULL" for NULL: NULL values do not compare.
std::string Text(const Value &value) {
	return value.IsNull() ? "NULL" : value.ToString();
}

Value Int(int32_t value) {
	return Value::INTEGER(value);
}
const Value NULL_INT = Value(LogicalType::INTEGER);

class FirstAggregate : public AggregateBindingFixture {
protected:
	//! The bound record of first, last or any_value over an argument of the type.
	AggregateFunction Bound(const std::string &name, const LogicalType &type) {
		auto bound = BindAggregate(name, {type});
		EXPECT_EQ(bound->return_type, type);
		return bound->function;
	}

	//! The result of the record fed chunk after chunk (one simple update each) in the layout.
	static Value Fold(const AggregateFunction &function, const LogicalType &type, const vector<vector<Value>> &chunks,
	                  Layout layout = Layout::FLAT) {
		StateArray states(function, 1);
		for (auto &rows : chunks) {
			auto input = MakeVector(type, rows, layout);
			states.Update(input, rows.size());
		}
		return states.Finalize(0);
	}
};

TEST_F(FirstAggregate, RowsDecideByVariant) {
	struct Case {
		const char *name;
		vector<vector<Value>> chunks;
		Value expected;
	};
	const Case cases[] = {
	    {"first", {{NULL_INT, Int(5)}}, NULL_INT},
	    {"arbitrary", {{NULL_INT, Int(5)}}, NULL_INT},
	    {"any_value", {{NULL_INT, Int(5)}}, Int(5)},
	    {"last", {{Int(5), NULL_INT}}, NULL_INT},
	    {"last", {{NULL_INT, Int(5)}}, Int(5)},
	    {"any_value", {{NULL_INT, NULL_INT}, {Int(7)}}, Int(7)},
	    {"any_value", {{NULL_INT}, {NULL_INT}}, NULL_INT},
	    {"first", {{NULL_INT, NULL_INT}}, NULL_INT},
	    // the last chunk's NULL decides, although the state still holds 2
	    {"last", {{Int(1), Int(2)}, {NULL_INT}}, NULL_INT},
	    {"first", {{Int(3)}, {Int(4)}}, Int(3)},
	    {"last", {{Int(3)}, {Int(4), Int(6)}}, Int(6)},
	    {"first", {}, NULL_INT},
	};
	for (auto &test_case : cases) {
		auto function = Bound(test_case.name, LogicalType::INTEGER);
		for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
			SCOPED_TRACE(std::string(test_case.name) + " " + LayoutName(layout) + " -> " +
			             test_case.expected.ToString());
			EXPECT_EQ(Text(Fold(function, LogicalType::INTEGER, test_case.chunks, layout)), Text(test_case.expected));
		}
	}
}

TEST_F(FirstAggregate, ScatterFoldsRowsIntoTheirOwnStatesInRowOrder) {
	// rows 0 and 2 go to state A (0), row 1 to state B (1)
	auto input = MakeVector(LogicalType::INTEGER, {Int(1), Int(2), Int(3)}, Layout::FLAT);
	for (auto name : {"first", "last"}) {
		SCOPED_TRACE(name);
		auto function = Bound(name, LogicalType::INTEGER);
		StateArray states(function, 2);
		states.Scatter(input, 3, {0, 1, 0});
		EXPECT_EQ(states.Finalize(), (vector<Value>{Int(std::string(name) == "first" ? 1 : 3), Int(2)}));
	}
	// a dictionary whose selection starts at child row 7: first takes that row's value
	Vector child(LogicalType::INTEGER);
	for (int32_t i = 0; i < 10; i++) {
		child.SetValue(idx_t(i), Int(i * 10));
	}
	SelectionVector sel(3);
	sel.SetIndex(0, 7);
	sel.SetIndex(1, 2);
	sel.SetIndex(2, 9);
	Vector dictionary(child, sel, 3);
	auto first = Bound("first", LogicalType::INTEGER);
	StateArray one(first, 1);
	one.Update(dictionary, 3);
	EXPECT_EQ(one.Finalize(0), Int(70));
	// a constant input of 2048 rows leaves the state as one row does, and so does a combine
	auto constant = MakeVector(LogicalType::INTEGER, {Int(9)}, Layout::CONSTANT);
	auto last = Bound("last", LogicalType::INTEGER);
	StateArray constants(last, 2);
	constants.Update(constant, 2048, 0);
	constants.Combine(0, 1);
	EXPECT_EQ(constants.Finalize(), (vector<Value>{Int(9), Int(9)}));
}

TEST_F(FirstAggregate, PartialStatesKeepTheTargetOnceSet) {
	auto any_value = Bound("any_value", LogicalType::BIGINT);
	auto nulls = MakeVector(LogicalType::BIGINT, {Value(LogicalType::BIGINT)}, Layout::FLAT);
	auto value = MakeVector(LogicalType::BIGINT, {Value::BIGINT(8)}, Layout::FLAT);
	auto other = MakeVector(LogicalType::BIGINT, {Value::BIGINT(9)}, Layout::FLAT);
	StateArray states(any_value, 3);
	states.Update(nulls, 1, 0);
	states.Update(value, 1, 1);
	states.Update(other, 1, 2);
	// an unset target takes the source whole; a set target keeps its own value
	states.Combine(1, 0);
	states.Combine(2, 1);
	EXPECT_EQ(states.Finalize(), (vector<Value>{Value::BIGINT(8), Value::BIGINT(8), Value::BIGINT(9)}));
}

TEST_F(FirstAggregate, ValuesAreCopiedWithoutComparison) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	auto first = Bound("first", LogicalType::DOUBLE);
	auto result = Fold(first, LogicalType::DOUBLE, {{Value::DOUBLE(nan), Value::DOUBLE(1)}});
	EXPECT_TRUE(std::isnan(result.GetValue<double>()));
	auto negative_zero = Fold(first, LogicalType::DOUBLE, {{Value::DOUBLE(-0.0), Value::DOUBLE(0.0)}});
	EXPECT_TRUE(std::signbit(negative_zero.GetValue<double>()));
	// booleans fold through the signed 8-bit state
	EXPECT_EQ(Fold(Bound("first", LogicalType::BOOLEAN), LogicalType::BOOLEAN,
	               {{Value::BOOLEAN(true), Value::BOOLEAN(false)}}),
	          Value::BOOLEAN(true));
	auto month = Value::INTERVAL(interval_t{1, 0, 0});
	EXPECT_EQ(Fold(Bound("last", LogicalType::INTERVAL), LogicalType::INTERVAL,
	               {{Value::INTERVAL(interval_t{0, 30, 0}), month}}),
	          month);
	auto big = Value::HUGEINT(hugeint_t(-5, 7));
	EXPECT_EQ(Fold(Bound("any_value", LogicalType::HUGEINT), LogicalType::HUGEINT, {{Value(LogicalType::HUGEINT), big}}),
	          big);
}

TEST_F(FirstAggregate, BindingChoosesTheMemberOfTheArgument) {
	for (auto name : {"first", "arbitrary", "last", "any_value"}) {
		SCOPED_TRACE(name);
		auto &entry = Entry(name);
		ASSERT_EQ(entry.functions.Size(), 2u);
		EXPECT_EQ(entry.functions.GetFunctionByOffset(0).arguments,
		          vector<LogicalType>{LogicalType(LogicalTypeId::DECIMAL)});
		EXPECT_EQ(entry.functions.GetFunctionByOffset(1).arguments,
		          vector<LogicalType>{LogicalType(LogicalTypeId::ANY)});
		EXPECT_EQ(entry.functions.GetFunctionByOffset(1).name, name);
		// a decimal binds its own member and keeps its width and scale
		EXPECT_EQ(Choose(name, {LogicalType::DECIMAL(9, 2)}), 0u);
		auto decimal = Bound(name, LogicalType::DECIMAL(9, 2));
		EXPECT_EQ(decimal.arguments, vector<LogicalType>{LogicalType::DECIMAL(9, 2)});
		EXPECT_EQ(decimal.name, name);
		EXPECT_EQ(decimal.distinct_dependent, AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT);
		EXPECT_EQ(decimal.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
		EXPECT_EQ(Choose(name, {LogicalType::SMALLINT}), 1u);
		auto integer = Bound(name, LogicalType::SMALLINT);
		EXPECT_EQ(integer.name, name);
		EXPECT_EQ(integer.distinct_dependent, AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT);
	}
	EXPECT_EQ(Entry("arbitrary").alias_of, "first");
	EXPECT_EQ(Entry("first").alias_of, "first");

	auto decimal = Fold(Bound("first", LogicalType::DECIMAL(18, 3)), LogicalType::DECIMAL(18, 3),
	                    {{Value::DECIMAL(int64_t(12345), 18, 3), Value::DECIMAL(int64_t(1), 18, 3)}});
	EXPECT_EQ(decimal.ToString(), "12.345");
}

TEST_F(FirstAggregate, EveryTypeBindsAndDecimalsMustNotReachTheAnyMember) {
	// only last owns heap copies; first keeps its strings in the arena
	auto first = BindAggregate("first", {LogicalType::VARCHAR});
	EXPECT_EQ(first->return_type, LogicalType::VARCHAR);
	EXPECT_EQ(first->function.destructor, nullptr);
	EXPECT_NE(BindAggregate("last", {LogicalType::BLOB})->function.destructor, nullptr);
	auto any_list = BindAggregate("any_value", {LogicalType::LIST(LogicalType::INTEGER)});
	EXPECT_EQ(any_list->return_type, LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_EQ(any_list->function.arguments[0], LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_EQ(any_list->function.simple_update, nullptr);
	EXPECT_EQ(any_list->function.destructor, nullptr);
	// a decimal that reaches the ANY member's bind is a broken invariant
	auto any_member = Entry("last").functions.GetFunctionByOffset(1);
	auto arguments = Columns({LogicalType::DECIMAL(4, 1)});
	EXPECT_EQ(ErrorMessage<InternalException>([&] { any_member.bind(context, any_member, arguments); }),
	          "FIXME: this shouldn't happen...");
}

TEST_F(FirstAggregate, RegisteredSetsAndTheirLookup) {
	// count() binds the member without arguments
	EXPECT_EQ(Choose("count", {}), 1u);
	auto count_star = BindAggregate("count", {});
	EXPECT_TRUE(count_star->children.empty());
	EXPECT_EQ(count_star->function.name, "count");
	// min(x, n) is the second member and returns a list
	EXPECT_EQ(Choose("min", {LogicalType::INTEGER, LogicalType::BIGINT}), 1u);
	EXPECT_EQ(Entry("max").functions.GetFunctionByOffset(1).return_type.id(), LogicalTypeId::LIST);

	auto found = Catalog::GetEntry<AggregateFunctionCatalogEntry>(context, "", "", "last", OnEntryNotFound::RETURN_NULL);
	ASSERT_TRUE(found);
	EXPECT_EQ(found->name, "last");
	EXPECT_FALSE(Catalog::GetEntry<AggregateFunctionCatalogEntry>(context, "", "", "no_such_aggregate",
	                                                              OnEntryNotFound::RETURN_NULL));
	EXPECT_EQ(ErrorMessage<CatalogException>([&] {
		          Catalog::GetEntry<AggregateFunctionCatalogEntry>(context, "", "", "+", OnEntryNotFound::RETURN_NULL);
	          }),
	          "+ is not an aggregate function");

	// a record built without null handling starts order and distinct dependent
	AggregateFunction record({LogicalType::INTEGER}, LogicalType::INTEGER);
	EXPECT_TRUE(record.name.empty());
	EXPECT_EQ(record.null_handling, FunctionNullHandling::DEFAULT_NULL_HANDLING);
	EXPECT_EQ(record.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
	EXPECT_EQ(record.distinct_dependent, AggregateDistinctDependent::DISTINCT_DEPENDENT);
	EXPECT_EQ(record.window_init, nullptr);
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

TEST_F(FirstAggregate, NestedValuesAreKeptAsKeysAndDecoded) {
	auto type = LogicalType::LIST(LogicalType::INTEGER);
	auto list = [](vector<Value> values) { return Value::LIST(LogicalType::INTEGER, std::move(values)); };
	// rows of one call share one state; the key of the long list does not fit inline
	auto run = [&](const char *name, const vector<Value> &rows) {
		auto bound = BindAggregate(name, {type});
		StateArray states(bound->function, 1);
		auto input = MakeVector(type, rows, Layout::FLAT);
		states.Scatter(input, rows.size(), vector<idx_t>(rows.size(), 0));
		auto result = states.Finalize(0);
		if (result.IsNull()) {
			return std::string("NULL");
		}
		std::string text = "[";
		for (auto &element : ListValue::GetChildren(result)) {
			text += (text.size() > 1 ? ", " : "") + std::to_string(element.GetValue<int32_t>());
		}
		return text + "]";
	};
	vector<Value> long_list;
	for (int32_t i = 0; i < 10; i++) {
		long_list.push_back(Value::INTEGER(i));
	}
	EXPECT_EQ(run("first", {list(long_list), Value(type)}), "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]");
	EXPECT_EQ(run("last", {list(long_list), Value(type)}), "NULL");
	EXPECT_EQ(run("last", {Value(type), list(long_list), list({Value::INTEGER(3)})}), "[3]");
	EXPECT_EQ(run("any_value", {Value(type), list({Value::INTEGER(3)})}), "[3]");
	EXPECT_EQ(run("first", {Value(type), list({Value::INTEGER(3)})}), "NULL");
}

} // namespace
} // namespace vellum
