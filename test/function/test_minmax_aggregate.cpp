#include "vellum/common/exception.hpp"
#include "vellum/common/types/decimal.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/function/aggregate/minmax_state.hpp"

#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "aggregate_binding_fixture.hpp"
#include "aggregate_test_helpers.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vellum {
namespace {

using namespace aggregate_test;
using arithmetic_test::Layout;
using arithmetic_test::LayoutName;
using arithmetic_test::MakeVector;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

//! The value as text; an ENUM by its member's position, which is what min and max compare.
std::string Text(const Value &value) {
	if (value.IsNull()) {
		return "NULL";
	}
	if (value.type().id() == LogicalTypeId::ENUM) {
		return "member " + std::to_string(value.GetValueUnsafe<uint8_t>());
	}
	return value.ToString();
}

class MinMaxAggregate : public AggregateBindingFixture {
protected:
	//! The bound record of min or max over an argument of the type.
	AggregateFunction Bound(const std::string &name, const LogicalType &type) {
		auto bound = BindAggregate(name, {type});
		EXPECT_EQ(bound->children.size(), 1u);
		EXPECT_EQ(bound->return_type, type);
		return bound->function;
	}

	//! The result of the record over the rows, fed as one update call.
	static Value Aggregate(const AggregateFunction &function, const LogicalType &type, const vector<Value> &rows,
	                       Layout layout = Layout::FLAT) {
		StateArray states(function, 1);
		if (!rows.empty()) {
			auto input = MakeVector(type, rows, layout);
			states.Update(input, rows.size());
		}
		return states.Finalize(0);
	}
};

TEST_F(MinMaxAggregate, BindingPicksTheStateOfThePhysicalType) {
	struct Case {
		LogicalType type;
		idx_t state_size;
	};
	Case cases[] = {
	    {LogicalType::BOOLEAN, sizeof(MinMaxState<int8_t>)},
	    {LogicalType::TINYINT, sizeof(MinMaxState<int8_t>)},
	    {LogicalType::UTINYINT, sizeof(MinMaxState<uint8_t>)},
	    {LogicalType::SMALLINT, sizeof(MinMaxState<int16_t>)},
	    {LogicalType::USMALLINT, sizeof(MinMaxState<uint16_t>)},
	    {LogicalType::INTEGER, sizeof(MinMaxState<int32_t>)},
	    {LogicalType::DATE, sizeof(MinMaxState<int32_t>)},
	    {LogicalType::UINTEGER, sizeof(MinMaxState<uint32_t>)},
	    {LogicalType::BIGINT, sizeof(MinMaxState<int64_t>)},
	    {LogicalType::TIME, sizeof(MinMaxState<int64_t>)},
	    {LogicalType::TIME_TZ, sizeof(MinMaxState<int64_t>)},
	    {LogicalType::TIMESTAMP, sizeof(MinMaxState<int64_t>)},
	    {LogicalType::TIMESTAMP_TZ, sizeof(MinMaxState<int64_t>)},
	    {LogicalType::UBIGINT, sizeof(MinMaxState<uint64_t>)},
	    {LogicalType::HUGEINT, sizeof(MinMaxState<hugeint_t>)},
	    {LogicalType::UUID, sizeof(MinMaxState<hugeint_t>)},
	    {LogicalType::UHUGEINT, sizeof(MinMaxState<uhugeint_t>)},
	    {LogicalType::FLOAT, sizeof(MinMaxState<float>)},
	    {LogicalType::DOUBLE, sizeof(MinMaxState<double>)},
	    {LogicalType::INTERVAL, sizeof(MinMaxState<interval_t>)},
	    {LogicalType::DECIMAL(4, 1), sizeof(MinMaxState<int16_t>)},
	    {LogicalType::DECIMAL(9, 2), sizeof(MinMaxState<int32_t>)},
	    {LogicalType::DECIMAL(18, 3), sizeof(MinMaxState<int64_t>)},
	    {LogicalType::DECIMAL(38, 10), sizeof(MinMaxState<hugeint_t>)},
	    {EnumOf({"x", "a"}), sizeof(MinMaxState<uint8_t>)},
	    {LogicalType::SQLNULL, sizeof(MinMaxState<int32_t>)},
	};
	for (auto &row : cases) {
		for (const char *name : {"min", "max"}) {
			SCOPED_TRACE(std::string(name) + " " + row.type.ToString());
			EXPECT_EQ(Choose(name, {row.type}), 0u);
			auto function = Bound(name, row.type);
			EXPECT_EQ(function.name, name);
			EXPECT_EQ(function.arguments, vector<LogicalType>{row.type});
			EXPECT_EQ(function.state_size(function), row.state_size);
			EXPECT_EQ(function.null_handling, FunctionNullHandling::DEFAULT_NULL_HANDLING);
			EXPECT_EQ(function.order_dependent, AggregateOrderDependent::NOT_ORDER_DEPENDENT);
			EXPECT_EQ(function.distinct_dependent, AggregateDistinctDependent::NOT_DISTINCT_DEPENDENT);
			EXPECT_EQ(function.bind, nullptr);
			EXPECT_EQ(function.destructor, nullptr);
			EXPECT_NE(function.simple_update, nullptr);
		}
	}
	// min and max of one type differ only in their update and combine
	auto min = Bound("min", LogicalType::INTEGER);
	auto max = Bound("max", LogicalType::INTEGER);
	EXPECT_EQ(min.state_size, max.state_size);
	EXPECT_NE(min.update, max.update);
	EXPECT_NE(min.combine, max.combine);
	// BOOLEAN and TINYINT share their instances
	EXPECT_EQ(Bound("min", LogicalType::BOOLEAN).update, Bound("min", LogicalType::TINYINT).update);
}

TEST_F(MinMaxAggregate, UnboundRecordsAndTheirSets) {
	auto min = MinFunction::GetFunction();
	EXPECT_EQ(min.name, "min");
	EXPECT_EQ(min.arguments, vector<LogicalType>{LogicalType(LogicalTypeId::ANY)});
	EXPECT_EQ(min.return_type, LogicalType(LogicalTypeId::ANY));
	EXPECT_EQ(min.state_size, nullptr);
	EXPECT_EQ(min.update, nullptr);
	EXPECT_EQ(min.finalize, nullptr);
	EXPECT_NE(min.bind, nullptr);
	EXPECT_EQ(min.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
	EXPECT_EQ(min.distinct_dependent, AggregateDistinctDependent::DISTINCT_DEPENDENT);
	EXPECT_NE(MaxFunction::GetFunction().bind, min.bind);

	for (auto set : {MinFun::GetFunctions(), MaxFun::GetFunctions()}) {
		SCOPED_TRACE(set.name);
		ASSERT_EQ(set.Size(), 2u);
		EXPECT_EQ(set.functions[1].arguments,
		          (vector<LogicalType>{LogicalType(LogicalTypeId::ANY), LogicalType::BIGINT}));
		EXPECT_EQ(set.functions[1].return_type, LogicalType::LIST(LogicalType(LogicalTypeId::ANY)));
	}
	auto &entry = Entry("max");
	ASSERT_EQ(entry.descriptions.size(), 1u);
	EXPECT_EQ(entry.descriptions[0].description, "Returns the maximum value present in arg.");
	EXPECT_EQ(entry.descriptions[0].examples, vector<std::string>{"max(A)"});
	EXPECT_EQ(Choose("min", {LogicalType::DOUBLE, LogicalType::INTEGER}), 1u);
}

TEST_F(MinMaxAggregate, LeastAndGreatestOfEveryFixedSizeType) {
	auto letters = EnumOf({"x", "a"});
	struct Case {
		const char *name;
		LogicalType type;
		vector<Value> rows;
		Value min;
		Value max;
	};
	const uint64_t all_bits = std::numeric_limits<uint64_t>::max();
	Case cases[] = {
	    {"booleans",
	     LogicalType::BOOLEAN,
	     {Value::BOOLEAN(true), Value(LogicalType::BOOLEAN), Value::BOOLEAN(false)},
	     Value::BOOLEAN(false),
	     Value::BOOLEAN(true)},
	    {"tinyint",
	     LogicalType::TINYINT,
	     {Value::TINYINT(5), Value::TINYINT(-128), Value::TINYINT(127)},
	     Value::TINYINT(-128),
	     Value::TINYINT(127)},
	    {"utinyint is unsigned",
	     LogicalType::UTINYINT,
	     {Value::UTINYINT(200), Value::UTINYINT(3), Value::UTINYINT(255)},
	     Value::UTINYINT(3),
	     Value::UTINYINT(255)},
	    {"smallint",
	     LogicalType::SMALLINT,
	     {Value::SMALLINT(-3), Value::SMALLINT(-32768), Value::SMALLINT(900)},
	     Value::SMALLINT(-32768),
	     Value::SMALLINT(900)},
	    {"usmallint",
	     LogicalType::USMALLINT,
	     {Value::USMALLINT(40000), Value::USMALLINT(1)},
	     Value::USMALLINT(1),
	     Value::USMALLINT(40000)},
	    {"integer",
	     LogicalType::INTEGER,
	     {Value::INTEGER(7), Value(LogicalType::INTEGER), Value::INTEGER(-2147483647 - 1)},
	     Value::INTEGER(-2147483647 - 1),
	     Value::INTEGER(7)},
	    {"uinteger",
	     LogicalType::UINTEGER,
	     {Value::UINTEGER(4000000000U), Value::UINTEGER(2)},
	     Value::UINTEGER(2),
	     Value::UINTEGER(4000000000U)},
	    {"bigint",
	     LogicalType::BIGINT,
	     {Value::BIGINT(-1), Value::BIGINT(std::numeric_limits<int64_t>::max()), Value::BIGINT(0)},
	     Value::BIGINT(-1),
	     Value::BIGINT(std::numeric_limits<int64_t>::max())},
	    {"ubigint above 2^63",
	     LogicalType::UBIGINT,
	     {Value::UBIGINT(1), Value::UBIGINT(all_bits), Value::UBIGINT(uint64_t(1) << 63)},
	     Value::UBIGINT(1),
	     Value::UBIGINT(all_bits)},
	    {"hugeint -1 below 0",
	     LogicalType::HUGEINT,
	     {Value::HUGEINT(hugeint_t(0)), Value::HUGEINT(hugeint_t(-1)), Value::HUGEINT(hugeint_t(1, 0))},
	     Value::HUGEINT(hugeint_t(-1)),
	     Value::HUGEINT(hugeint_t(1, 0))},
	    {"uhugeint",
	     LogicalType::UHUGEINT,
	     {Value::UHUGEINT(uhugeint_t(0, 5)), Value::UHUGEINT(uhugeint_t(all_bits, all_bits)),
	      Value::UHUGEINT(uhugeint_t(1, 0))},
	     Value::UHUGEINT(uhugeint_t(0, 5)),
	     Value::UHUGEINT(uhugeint_t(all_bits, all_bits))},
	    {"date",
	     LogicalType::DATE,
	     {Value::DATE(2024, 2, 29), Value::DATE(1969, 12, 31), Value::DATE(2030, 1, 1)},
	     Value::DATE(1969, 12, 31),
	     Value::DATE(2030, 1, 1)},
	    {"time",
	     LogicalType::TIME,
	     {Value::TIME(12, 0, 0, 0), Value::TIME(0, 0, 1, 5), Value::TIME(23, 59, 59, 999999)},
	     Value::TIME(0, 0, 1, 5),
	     Value::TIME(23, 59, 59, 999999)},
	    {"timestamp",
	     LogicalType::TIMESTAMP,
	     {Value::TIMESTAMP(2000, 1, 1, 0, 0, 0, 0), Value::TIMESTAMP(1900, 6, 1, 12, 0, 0, 0)},
	     Value::TIMESTAMP(1900, 6, 1, 12, 0, 0, 0),
	     Value::TIMESTAMP(2000, 1, 1, 0, 0, 0, 0)},
	    {"decimal(4,1)",
	     LogicalType::DECIMAL(4, 1),
	     {Value::DECIMAL(int16_t(15), 4, 1), Value::DECIMAL(int16_t(-20), 4, 1), Value::DECIMAL(int16_t(103), 4, 1)},
	     Value::DECIMAL(int16_t(-20), 4, 1),
	     Value::DECIMAL(int16_t(103), 4, 1)},
	    {"decimal(38,10)",
	     LogicalType::DECIMAL(38, 10),
	     {Value::DECIMAL(hugeint_t(1, 0), 38, 10), Value::DECIMAL(hugeint_t(-5), 38, 10)},
	     Value::DECIMAL(hugeint_t(-5), 38, 10),
	     Value::DECIMAL(hugeint_t(1, 0), 38, 10)},
	    {"enum in declaration order",
	     letters,
	     {Value::ENUM(1, letters), Value::ENUM(0, letters)},
	     Value::ENUM(0, letters),
	     Value::ENUM(1, letters)},
	    {"double",
	     LogicalType::DOUBLE,
	     {Value::DOUBLE(2.5), Value::DOUBLE(-INF), Value::DOUBLE(1e300)},
	     Value::DOUBLE(-INF),
	     Value::DOUBLE(1e300)},
	    {"float",
	     LogicalType::FLOAT,
	     {Value::FLOAT(2.5f), Value::FLOAT(-1.0f)},
	     Value::FLOAT(-1.0f),
	     Value::FLOAT(2.5f)},
	    {"interval",
	     LogicalType::INTERVAL,
	     {Value::INTERVAL(0, 0, -1), Value::INTERVAL(1, -1, 0), Value::INTERVAL(0, 29, 0)},
	     Value::INTERVAL(0, 0, -1),
	     Value::INTERVAL(1, -1, 0)},
	};
	for (auto &row : cases) {
		auto min = Bound("min", row.type);
		auto max = Bound("max", row.type);
		for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
			SCOPED_TRACE(std::string(row.name) + ", " + LayoutName(layout));
			EXPECT_EQ(Text(Aggregate(min, row.type, row.rows, layout)), Text(row.min));
			EXPECT_EQ(Text(Aggregate(max, row.type, row.rows, layout)), Text(row.max));
		}
		// one state per row, combined into the first in row order
		SCOPED_TRACE(std::string(row.name) + ", scattered and combined");
		for (auto *function : {&min, &max}) {
			StateArray states(*function, row.rows.size());
			auto input = MakeVector(row.type, row.rows, Layout::FLAT);
			vector<idx_t> targets;
			for (idx_t i = 0; i < row.rows.size(); i++) {
				targets.push_back(i);
			}
			states.Scatter(input, row.rows.size(), targets);
			for (idx_t i = 1; i < row.rows.size(); i++) {
				states.Combine(i, 0);
			}
			EXPECT_EQ(Text(states.Finalize(0)), Text(function == &min ? row.min : row.max));
		}
		// the result keeps the argument's type
		EXPECT_EQ(Aggregate(min, row.type, row.rows).type(), row.type);
	}
}

TEST_F(MinMaxAggregate, NoRowsOrOnlyNullsGiveNull) {
	for (LogicalType type : {LogicalType::INTEGER, LogicalType::DOUBLE, LogicalType::INTERVAL, LogicalType::HUGEINT}) {
		for (const char *name : {"min", "max"}) {
			SCOPED_TRACE(std::string(name) + " " + type.ToString());
			auto function = Bound(name, type);
			EXPECT_TRUE(Aggregate(function, type, {}).IsNull());
			vector<Value> nulls(2049, Value(type));
			for (auto layout : {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY}) {
				EXPECT_TRUE(Aggregate(function, type, nulls, layout).IsNull()) << LayoutName(layout);
			}
			// unset states in every combination of a combine stay NULL or keep their value
			StateArray states(function, 3);
			states.Combine(0, 1);
			EXPECT_TRUE(states.Finalize(1).IsNull());
			auto value =
			    type == LogicalType::INTERVAL ? Value::INTERVAL(0, 1, 0) : Value::INTEGER(1).DefaultCastAs(type);
			auto one = MakeVector(type, {value}, Layout::FLAT);
			states.Update(one, 1, 2);
			states.Combine(0, 2);
			EXPECT_EQ(Text(states.Finalize(2)), Text(value));
			states.Combine(2, 1);
			EXPECT_EQ(Text(states.Finalize(1)), Text(value));
		}
	}
	auto null_type = Bound("min", LogicalType::SQLNULL);
	EXPECT_TRUE(Aggregate(null_type, LogicalType::SQLNULL, {Value(), Value()}).IsNull());
}

TEST_F(MinMaxAggregate, NanRanksAboveEveryOtherValue) {
	struct Case {
		vector<double> rows;
		double min;
		double max;
	};
	Case cases[] = {
	    {{3.0, NaN, 1.0}, 1.0, NaN}, {{NaN, NaN}, NaN, NaN},   {{INF, NaN}, INF, NaN},
	    {{NaN, INF}, INF, NaN},      {{-INF, 1.0}, -INF, 1.0},
	};
	auto min = Bound("min", LogicalType::DOUBLE);
	auto max = Bound("max", LogicalType::DOUBLE);
	auto min_float = Bound("min", LogicalType::FLOAT);
	auto max_float = Bound("max", LogicalType::FLOAT);
	for (auto &row : cases) {
		vector<Value> doubles;
		vector<Value> floats;
		for (auto value : row.rows) {
			doubles.push_back(Value::DOUBLE(value));
			floats.push_back(Value::FLOAT(float(value)));
		}
		auto same = [](double result, double expected) {
			return std::isnan(expected) ? std::isnan(result) : result == expected;
		};
		SCOPED_TRACE(Text(doubles[0]) + ", " + Text(doubles[1]));
		EXPECT_TRUE(same(Aggregate(min, LogicalType::DOUBLE, doubles).GetValue<double>(), row.min));
		EXPECT_TRUE(same(Aggregate(max, LogicalType::DOUBLE, doubles).GetValue<double>(), row.max));
		EXPECT_TRUE(same(Aggregate(min_float, LogicalType::FLOAT, floats).GetValue<float>(), row.min));
		EXPECT_TRUE(same(Aggregate(max_float, LogicalType::FLOAT, floats).GetValue<float>(), row.max));
	}
}

TEST_F(MinMaxAggregate, EqualValuesKeepTheFirst) {
	auto min = Bound("min", LogicalType::DOUBLE);
	auto max = Bound("max", LogicalType::DOUBLE);
	for (auto *function : {&min, &max}) {
		auto negative_first = Aggregate(*function, LogicalType::DOUBLE, {Value::DOUBLE(-0.0), Value::DOUBLE(0.0)});
		EXPECT_TRUE(std::signbit(negative_first.GetValue<double>()));
		auto positive_first = Aggregate(*function, LogicalType::DOUBLE, {Value::DOUBLE(0.0), Value::DOUBLE(-0.0)});
		EXPECT_FALSE(std::signbit(positive_first.GetValue<double>()));

		// in a combine the target's value stays
		StateArray states(*function, 2);
		auto negative = MakeVector(LogicalType::DOUBLE, {Value::DOUBLE(-0.0)}, Layout::FLAT);
		auto positive = MakeVector(LogicalType::DOUBLE, {Value::DOUBLE(0.0)}, Layout::FLAT);
		states.Update(positive, 1, 0);
		states.Update(negative, 1, 1);
		states.Combine(1, 0);
		EXPECT_FALSE(std::signbit(states.Finalize(0).GetValue<double>()));
	}

	// intervals that normalise alike are equal: the first is returned with its own fields
	auto interval_min = Bound("min", LogicalType::INTERVAL);
	auto interval_max = Bound("max", LogicalType::INTERVAL);
	vector<Value> month_then_days{Value::INTERVAL(1, 0, 0), Value::INTERVAL(0, 30, 0)};
	EXPECT_EQ(Aggregate(interval_min, LogicalType::INTERVAL, month_then_days).GetValue<interval_t>().months, 1);
	EXPECT_EQ(Aggregate(interval_max, LogicalType::INTERVAL, month_then_days).GetValue<interval_t>().months, 1);
	vector<Value> micros_then_day{Value::INTERVAL(0, 0, 86400000000LL), Value::INTERVAL(0, 1, 0)};
	auto kept = Aggregate(interval_max, LogicalType::INTERVAL, micros_then_day).GetValue<interval_t>();
	EXPECT_EQ(kept.days, 0);
	EXPECT_EQ(kept.micros, 86400000000LL);
}

TEST_F(MinMaxAggregate, ConstantInputsCostOneComparison) {
	auto max = Bound("max", LogicalType::INTEGER);
	StateArray states(max, 2);
	auto constant = MakeVector(LogicalType::INTEGER, {Value::INTEGER(42)}, Layout::CONSTANT);
	states.Update(constant, 2048, 0);
	auto single = MakeVector(LogicalType::INTEGER, {Value::INTEGER(42)}, Layout::FLAT);
	states.Update(single, 1, 1);
	auto &from_constant = *reinterpret_cast<MinMaxState<int32_t> *>(states.Get(0));
	auto &from_one_row = *reinterpret_cast<MinMaxState<int32_t> *>(states.Get(1));
	EXPECT_EQ(from_constant.is_set, from_one_row.is_set);
	EXPECT_EQ(from_constant.value, from_one_row.value);

	// initialisation writes the flag only
	auto min = Bound("min", LogicalType::BIGINT);
	MinMaxState<int64_t> state;
	std::memset(&state, 0xAB, sizeof(state));
	min.initialize(min, reinterpret_cast<data_ptr_t>(&state));
	EXPECT_FALSE(state.is_set);
	int64_t untouched;
	std::memset(&untouched, 0xAB, sizeof(untouched));
	EXPECT_EQ(state.value, untouched);
}

TEST_F(MinMaxAggregate, BindingByPhysicalTypeAndItsErrors) {
	// strings own their best value, so the record frees it; nested values keep their exact type
	auto string_min = BindAggregate("min", {LogicalType::VARCHAR});
	EXPECT_EQ(string_min->return_type, LogicalType::VARCHAR);
	EXPECT_NE(string_min->function.destructor, nullptr);
	auto list_max = BindAggregate("max", {LogicalType::LIST(LogicalType::INTEGER)});
	EXPECT_EQ(list_max->return_type, LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_EQ(list_max->children.size(), 1u);
	EXPECT_EQ(list_max->function.name, "max");
	EXPECT_EQ(list_max->function.simple_update, nullptr);
	// a collated VARCHAR needs arg_min, which is not in the catalog
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&] { BindAggregate("min", {LogicalType::VARCHAR_COLLATION("nocase")}); }),
	          "Failure while binding function \"min\" using collations - arg_min/arg_max do not exist in the "
	          "catalog - load the core_functions module to fix this issue");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] {
		          BindAggregate("min", {LogicalType::INTEGER, LogicalType::BIGINT});
	          }),
	          "min(arg, n) is not implemented yet");

	// the record rewrites itself from its argument, so it can be bound without the catalog
	auto function = MinFunction::GetFunction();
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(make_uniq<function_test::ColumnExpression>(LogicalType(LogicalTypeId::UNKNOWN)));
	auto error = ErrorOf([&] { function.bind(context, function, arguments); });
	EXPECT_EQ(error.first, ExceptionType::PARAMETER_NOT_RESOLVED);
	EXPECT_EQ(error.second, "Parameter types could not be resolved");
	arguments[0] = make_uniq<function_test::ColumnExpression>(LogicalType(LogicalTypeId::ANY));
	EXPECT_EQ(ErrorMessage<InternalException>([&] { function.bind(context, function, arguments); }),
	          "Unimplemented type for min/max aggregate");
	arguments[0] = make_uniq<function_test::ColumnExpression>(LogicalType::USMALLINT);
	EXPECT_EQ(function.bind(context, function, arguments), nullptr);
	EXPECT_EQ(function.name, "min");
	EXPECT_EQ(function.return_type, LogicalType::USMALLINT);
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

TEST_F(MinMaxAggregate, NestedValuesCompareByTheirKeys) {
	auto type = LogicalType::LIST(LogicalType::INTEGER);
	auto list = [](vector<Value> values) { return Value::LIST(LogicalType::INTEGER, std::move(values)); };
	// nested records have no simple update: every row goes through the scatter update
	auto run = [&](const char *name, const vector<Value> &rows) {
		auto function = Bound(name, type);
		StateArray states(function, 1);
		auto input = MakeVector(type, rows, Layout::FLAT);
		states.Scatter(input, rows.size(), vector<idx_t>(rows.size(), 0));
		auto result = states.Finalize(0);
		if (result.IsNull()) {
			return std::string("NULL");
		}
		std::string text = "[";
		for (auto &element : ListValue::GetChildren(result)) {
			text += (text.size() > 1 ? ", " : "") +
			        (element.IsNull() ? std::string("NULL") : std::to_string(element.GetValue<int32_t>()));
		}
		return text + "]";
	};
	vector<Value> rows {Value(type), list({Value::INTEGER(2)}), list({Value::INTEGER(1), Value::INTEGER(5)}),
	                    list({Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(3)})};
	// element by element; a NULL row is never preferred, not even when it comes first
	EXPECT_EQ(run("min", rows), "[1, 2, 3]");
	EXPECT_EQ(run("max", rows), "[2]");
	// a NULL inside a value orders above every value in both directions
	vector<Value> with_null {list({Value::INTEGER(1)}), list({Value(LogicalType::INTEGER)})};
	EXPECT_EQ(run("min", with_null), "[1]");
	EXPECT_EQ(run("max", with_null), "[NULL]");
	EXPECT_EQ(run("max", {Value(type), Value(type)}), "NULL");
}

TEST_F(MinMaxAggregate, LongStringsSurviveTheirInputAndCombines) {
	auto type = LogicalType::VARCHAR;
	auto function = Bound("max", type);
	StateArray states(function, 2);
	{
		auto input = MakeVector(type, {Value("a value that is longer than inline"), Value("abc")}, Layout::FLAT);
		states.Update(input, 2, 0);
	}
	{
		auto input = MakeVector(type, {Value("b value that is longer than inline, replacing")}, Layout::FLAT);
		states.Update(input, 1, 1);
	}
	states.Combine(1, 0);
	EXPECT_EQ(Text(states.Finalize(0)), "b value that is longer than inline, replacing");
	EXPECT_EQ(Text(states.Finalize(1)), "b value that is longer than inline, replacing");
}

} // namespace
} // namespace vellum
