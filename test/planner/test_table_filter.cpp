#include "planner_test_helpers.hpp"

#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/dynamic_filter.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! INTEGER statistics with the bounds and null flags given.
BaseStatistics IntegerStats(int32_t min, int32_t max, bool has_null = false, bool has_no_null = true) {
	auto stats = NumericStats::CreateEmpty(LogicalType::INTEGER);
	NumericStats::SetMin(stats, Value::INTEGER(min));
	NumericStats::SetMax(stats, Value::INTEGER(max));
	stats.Set(has_null ? StatsInfo::CAN_HAVE_NULL_VALUES : StatsInfo::CANNOT_HAVE_NULL_VALUES);
	stats.Set(has_no_null ? StatsInfo::CAN_HAVE_VALID_VALUES : StatsInfo::CANNOT_HAVE_VALID_VALUES);
	return stats;
}

BaseStatistics OnlyNulls(LogicalType type) {
	auto stats = BaseStatistics::CreateUnknown(std::move(type));
	stats.Set(StatsInfo::CANNOT_HAVE_VALID_VALUES);
	return stats;
}

unique_ptr<TableFilter> Constant(ExpressionType type, int32_t value) {
	return make_uniq<ConstantFilter>(type, Value::INTEGER(value));
}

//! A counting filter, to see which children a conjunction asks.
class CountingFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::IS_NULL;

	CountingFilter(FilterPropagateResult answer, idx_t &calls)
	    : TableFilter(TableFilterType::IS_NULL), answer(answer), calls(calls) {}

	FilterPropagateResult answer;
	idx_t &calls;

	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override {
		calls++;
		return answer;
	}
	std::string ToString(const std::string &column_name) const override { return "counting"; }
	unique_ptr<TableFilter> Copy() const override { return make_uniq<CountingFilter>(answer, calls); }
	unique_ptr<Expression> ToExpression(const Expression &column) const override { return Int(1); }
};

} // namespace

TEST(TableFilterStatistics, ConstantFiltersUseTheZonemapAndTheNullFlags) {
	using R = FilterPropagateResult;
	struct Case {
		const char *label;
		ExpressionType comparison;
		int32_t constant;
		bool has_null;
		R expected;
	};
	vector<Case> cases = {
	    {"equal inside", ExpressionType::COMPARE_EQUAL, 15, false, R::NO_PRUNING_POSSIBLE},
	    {"equal below", ExpressionType::COMPARE_EQUAL, 5, false, R::FILTER_ALWAYS_FALSE},
	    {"equal above", ExpressionType::COMPARE_EQUAL, 25, false, R::FILTER_ALWAYS_FALSE},
	    {"less than the minimum", ExpressionType::COMPARE_LESSTHAN, 10, false, R::FILTER_ALWAYS_FALSE},
	    {"less than above", ExpressionType::COMPARE_LESSTHAN, 21, false, R::FILTER_ALWAYS_TRUE},
	    {"less than above with NULLs", ExpressionType::COMPARE_LESSTHAN, 21, true, R::NO_PRUNING_POSSIBLE},
	    {"at most the minimum", ExpressionType::COMPARE_LESSTHANOREQUALTO, 10, false, R::NO_PRUNING_POSSIBLE},
	    {"at most the maximum", ExpressionType::COMPARE_LESSTHANOREQUALTO, 20, false, R::FILTER_ALWAYS_TRUE},
	    {"greater than the maximum", ExpressionType::COMPARE_GREATERTHAN, 20, false, R::FILTER_ALWAYS_FALSE},
	    {"at least below", ExpressionType::COMPARE_GREATERTHANOREQUALTO, 3, false, R::FILTER_ALWAYS_TRUE},
	    {"not equal outside", ExpressionType::COMPARE_NOTEQUAL, 30, false, R::FILTER_ALWAYS_TRUE},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.label);
		auto stats = IntegerStats(10, 20, c.has_null);
		EXPECT_EQ(ConstantFilter(c.comparison, Value::INTEGER(c.constant)).CheckStatistics(stats), c.expected);
	}
	// one value in the whole range
	auto constant_stats = IntegerStats(7, 7);
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_EQUAL, Value::INTEGER(7)).CheckStatistics(constant_stats),
	          R::FILTER_ALWAYS_TRUE);
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_NOTEQUAL, Value::INTEGER(7)).CheckStatistics(constant_stats),
	          R::FILTER_ALWAYS_FALSE);

	// only NULLs: nothing passes, whatever the comparison
	for (auto comparison : {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_NOTEQUAL,
	                        ExpressionType::COMPARE_GREATERTHANOREQUALTO}) {
		auto nulls = OnlyNulls(LogicalType::INTEGER);
		EXPECT_EQ(ConstantFilter(comparison, Value::INTEGER(1)).CheckStatistics(nulls), R::FILTER_ALWAYS_FALSE);
	}
	// types without a zonemap never prune unless only NULLs occur
	auto booleans = BaseStatistics::CreateUnknown(LogicalType::BOOLEAN);
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_EQUAL, Value::BOOLEAN(true)).CheckStatistics(booleans),
	          R::NO_PRUNING_POSSIBLE);
	auto unknown = BaseStatistics::CreateUnknown(LogicalType::INTEGER);
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_EQUAL, Value::INTEGER(1)).CheckStatistics(unknown),
	          R::NO_PRUNING_POSSIBLE);

	// strings compare on their prefixes
	auto strings = StringStats::CreateEmpty(LogicalType::VARCHAR);
	StringStats::Update(strings, "apple");
	StringStats::Update(strings, "melon");
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_EQUAL, Value("banana")).CheckStatistics(strings),
	          R::NO_PRUNING_POSSIBLE);
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_EQUAL, Value("zebra")).CheckStatistics(strings),
	          R::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_NOTEQUAL, Value("zebra")).CheckStatistics(strings),
	          R::FILTER_ALWAYS_TRUE);
}

TEST(TableFilterStatistics, NullTestsConjunctionsInListsAndWrappers) {
	using R = FilterPropagateResult;
	auto no_nulls = IntegerStats(1, 5);
	auto some_nulls = IntegerStats(1, 5, true);
	auto nulls = OnlyNulls(LogicalType::INTEGER);
	EXPECT_EQ(IsNullFilter().CheckStatistics(no_nulls), R::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(IsNullFilter().CheckStatistics(some_nulls), R::NO_PRUNING_POSSIBLE);
	EXPECT_EQ(IsNullFilter().CheckStatistics(nulls), R::FILTER_ALWAYS_TRUE);
	EXPECT_EQ(IsNotNullFilter().CheckStatistics(no_nulls), R::FILTER_ALWAYS_TRUE);
	EXPECT_EQ(IsNotNullFilter().CheckStatistics(some_nulls), R::NO_PRUNING_POSSIBLE);
	EXPECT_EQ(IsNotNullFilter().CheckStatistics(nulls), R::FILTER_ALWAYS_FALSE);

	EXPECT_EQ(ConjunctionAndFilter().CheckStatistics(no_nulls), R::FILTER_ALWAYS_TRUE);
	EXPECT_EQ(ConjunctionOrFilter().CheckStatistics(no_nulls), R::FILTER_ALWAYS_FALSE);
	idx_t first_calls = 0;
	idx_t second_calls = 0;
	ConjunctionAndFilter and_filter;
	and_filter.child_filters.push_back(make_uniq<CountingFilter>(R::FILTER_ALWAYS_FALSE, first_calls));
	and_filter.child_filters.push_back(make_uniq<CountingFilter>(R::FILTER_ALWAYS_TRUE, second_calls));
	EXPECT_EQ(and_filter.CheckStatistics(no_nulls), R::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(second_calls, 0u);
	ConjunctionOrFilter or_filter;
	or_filter.child_filters.push_back(Constant(ExpressionType::COMPARE_EQUAL, 9));
	or_filter.child_filters.push_back(Constant(ExpressionType::COMPARE_EQUAL, 3));
	EXPECT_EQ(or_filter.CheckStatistics(no_nulls), R::NO_PRUNING_POSSIBLE);

	InFilter in_filter({Value::INTEGER(0), Value::INTEGER(9)});
	EXPECT_EQ(in_filter.CheckStatistics(no_nulls), R::FILTER_ALWAYS_FALSE);
	InFilter in_range({Value::INTEGER(0), Value::INTEGER(3), Value::INTEGER(9)});
	EXPECT_EQ(in_range.CheckStatistics(no_nulls), R::NO_PRUNING_POSSIBLE);

	OptionalFilter optional(Constant(ExpressionType::COMPARE_GREATERTHAN, 10));
	EXPECT_EQ(optional.CheckStatistics(no_nulls), R::FILTER_ALWAYS_FALSE);

	auto struct_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::INTEGER}});
	auto struct_stats = BaseStatistics::CreateUnknown(struct_type);
	StructStats::SetChildStats(struct_stats, 1, IntegerStats(100, 200));
	StructFilter struct_filter(1, "b", Constant(ExpressionType::COMPARE_LESSTHAN, 50));
	EXPECT_EQ(struct_filter.CheckStatistics(struct_stats), R::FILTER_ALWAYS_FALSE);
}

TEST(TableFilterConstruction, ValuesAreChecked) {
	EXPECT_EQ(ErrorMessage<InternalException>(
	              []() { ConstantFilter(ExpressionType::COMPARE_EQUAL, Value(LogicalType::INTEGER)); }),
	          "ConstantFilter constant cannot be NULL - use IsNullFilter instead");
	EXPECT_NO_THROW(InFilter({Value::INTEGER(1)}));
	// a NULL is reported before a type difference
	EXPECT_EQ(ErrorMessage<InternalException>([]() {
		          InFilter({Value::INTEGER(1), Value::BIGINT(2), Value(LogicalType::INTEGER)});
	          }),
	          "InFilter constant cannot be NULL - use IsNullFilter instead");
	EXPECT_EQ(ErrorMessage<InternalException>([]() {
		          InFilter({Value::INTEGER(1), Value::BIGINT(2)});
	          }),
	          "InFilter constants must all have the same type");
	EXPECT_EQ(ErrorMessage<InternalException>([]() { InFilter(vector<Value>()); }),
	          "InFilter constants cannot be empty");
	IsNullFilter is_null;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { is_null.Cast<ConstantFilter>(); }),
	          "Failed to cast to type - table filter type mismatch");
}

TEST(TableFilterText, FiltersPrintForAColumnName) {
	ConjunctionAndFilter range;
	range.child_filters.push_back(Constant(ExpressionType::COMPARE_GREATERTHANOREQUALTO, 5));
	range.child_filters.push_back(make_uniq<IsNotNullFilter>());
	ConjunctionOrFilter either;
	either.child_filters.push_back(make_uniq<IsNullFilter>());
	either.child_filters.push_back(Constant(ExpressionType::COMPARE_NOTEQUAL, 3));
	struct Case {
		const TableFilter &filter;
		std::string text;
	};
	auto constant = Constant(ExpressionType::COMPARE_GREATERTHANOREQUALTO, 5);
	InFilter in_filter({Value("a"), Value("it's")});
	StructFilter unnamed(0, "", make_uniq<IsNotNullFilter>());
	StructFilter named(0, "a", make_uniq<IsNotNullFilter>());
	OptionalFilter optional(Constant(ExpressionType::COMPARE_LESSTHAN, 2));
	ConjunctionAndFilter empty_and;
	DynamicFilter empty_dynamic;
	DynamicFilter dynamic(make_shared_ptr<DynamicFilterData>(Constant(ExpressionType::COMPARE_LESSTHAN, 0)));
	vector<Case> cases = {{*constant, "x>=5"},
	                      {range, "x>=5 AND x IS NOT NULL"},
	                      {either, "x IS NULL OR x!=3"},
	                      {in_filter, "x IN ('a', 'it''s')"},
	                      {unnamed, "struct_extract_at(x,1) IS NOT NULL"},
	                      {named, "x.a IS NOT NULL"},
	                      {optional, "optional: x<2"},
	                      {empty_and, ""},
	                      {empty_dynamic, "Empty Dynamic Filter (x)"},
	                      {dynamic, "Dynamic Filter (x)"}};
	for (auto &c : cases) {
		EXPECT_EQ(c.filter.ToString("x"), c.text);
	}
	EXPECT_EQ(ConstantFilter(ExpressionType::COMPARE_EQUAL, Value::INTEGER(5)).DebugToString(), "c0=5");
}

TEST(TableFilterExpressions, FiltersTurnBackIntoExpressions) {
	BoundColumnRefExpression column("x", LogicalType::INTEGER, ColumnBinding(0, 0));
	ConjunctionAndFilter range;
	range.child_filters.push_back(Constant(ExpressionType::COMPARE_GREATERTHAN, 1));
	range.child_filters.push_back(make_uniq<IsNotNullFilter>());
	EXPECT_EQ(range.ToExpression(column)->ToString(), "((x > 1) AND (x IS NOT NULL))");
	InFilter in_filter({Value::INTEGER(1), Value::INTEGER(2)});
	auto in_expr = in_filter.ToExpression(column);
	EXPECT_EQ(in_expr->ToString(), "(x IN (1, 2))");
	EXPECT_EQ(in_expr->type, ExpressionType::COMPARE_IN);
	EXPECT_EQ(ConjunctionOrFilter().ToExpression(column)->Cast<BoundConjunctionExpression>().children.size(), 0u);
	EXPECT_EQ(OptionalFilter(make_uniq<IsNullFilter>()).ToExpression(column)->ToString(), "(x IS NULL)");

	// a struct field is read through positional field access with the one-based position
	auto struct_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	BoundColumnRefExpression struct_column("s", struct_type, ColumnBinding(0, 1));
	StructFilter struct_filter(1, "b", make_uniq<IsNullFilter>());
	auto struct_expr = struct_filter.ToExpression(struct_column);
	auto &field = struct_expr->Cast<BoundOperatorExpression>().children[0]->Cast<BoundFunctionExpression>();
	EXPECT_EQ(field.function.name, "struct_extract_at");
	EXPECT_EQ(field.return_type, LogicalType::VARCHAR);
	EXPECT_EQ(field.children[1]->ToString(), "2");
	EXPECT_EQ(struct_expr->ToString(), "(struct_extract_at(s, 2) IS NULL)");

	// every use of the column is its own copy
	auto twice = Compare(ExpressionType::COMPARE_EQUAL, make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0),
	                     make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0));
	ExpressionFilter expression_filter(std::move(twice));
	auto applied = expression_filter.ToExpression(column);
	auto &comparison = applied->Cast<BoundComparisonExpression>();
	EXPECT_EQ(applied->ToString(), "(x = x)");
	EXPECT_NE(comparison.left.get(), comparison.right.get());
	EXPECT_EQ(expression_filter.ToString("col"), "(col = col)");
}

TEST(TableFilterIdentity, EqualsAndCopy) {
	EXPECT_TRUE(Constant(ExpressionType::COMPARE_EQUAL, 1)->Equals(*Constant(ExpressionType::COMPARE_EQUAL, 1)));
	EXPECT_FALSE(Constant(ExpressionType::COMPARE_EQUAL, 1)->Equals(*Constant(ExpressionType::COMPARE_LESSTHAN, 1)));
	StructFilter named(0, "a", make_uniq<IsNullFilter>());
	StructFilter renamed(0, "b", make_uniq<IsNullFilter>());
	EXPECT_TRUE(named.Equals(renamed));
	OptionalFilter first(make_uniq<IsNullFilter>());
	OptionalFilter second(Constant(ExpressionType::COMPARE_EQUAL, 3));
	EXPECT_TRUE(first.Equals(second));
	ConjunctionAndFilter ab;
	ab.child_filters.push_back(make_uniq<IsNullFilter>());
	ab.child_filters.push_back(make_uniq<IsNotNullFilter>());
	ConjunctionAndFilter ba;
	ba.child_filters.push_back(make_uniq<IsNotNullFilter>());
	ba.child_filters.push_back(make_uniq<IsNullFilter>());
	EXPECT_FALSE(ab.Equals(ba));
	auto ab_copy = ab.Copy();
	EXPECT_TRUE(ab_copy->Equals(ab));
	EXPECT_NE(ab_copy->Cast<ConjunctionAndFilter>().child_filters[0].get(), ab.child_filters[0].get());

	ConstantFilter less_than(ExpressionType::COMPARE_LESSTHAN, Value::INTEGER(10));
	EXPECT_TRUE(less_than.Compare(Value::INTEGER(3)));
	EXPECT_FALSE(less_than.Compare(Value::INTEGER(10)));
	ConstantFilter in_type(ExpressionType::COMPARE_IN, Value::INTEGER(10));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { in_type.Compare(Value::INTEGER(1)); }),
	          "unknown comparison type for ConstantFilter: COMPARE_IN");
}

TEST(DynamicFilter, PrunesLikeItsConstantOnceSet) {
	using R = FilterPropagateResult;
	auto data = make_shared_ptr<DynamicFilterData>(
	    make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(0)));
	DynamicFilter filter(data);
	auto stats = IntegerStats(10, 20);
	BoundColumnRefExpression column("x", LogicalType::INTEGER, ColumnBinding(0, 0));
	EXPECT_EQ(filter.CheckStatistics(stats), R::NO_PRUNING_POSSIBLE);
	EXPECT_EQ(filter.ToExpression(column)->ToString(), "true");

	data->SetValue(Value::INTEGER(30));
	EXPECT_EQ(filter.CheckStatistics(stats), R::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(filter.ToExpression(column)->ToString(), "(x > 30)");
	// a NULL leaves the constant and the state as they were
	data->SetValue(Value(LogicalType::INTEGER));
	EXPECT_EQ(filter.CheckStatistics(stats), R::FILTER_ALWAYS_FALSE);
	data->Reset();
	EXPECT_EQ(filter.CheckStatistics(stats), R::NO_PRUNING_POSSIBLE);

	// copies share the data; equal contents are not enough
	auto copy = filter.Copy();
	EXPECT_TRUE(copy->Equals(filter));
	DynamicFilter other(make_shared_ptr<DynamicFilterData>(
	    make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(0))));
	EXPECT_FALSE(other.Equals(filter));
	data->SetValue(Value::INTEGER(30));
	EXPECT_EQ(copy->CheckStatistics(stats), R::FILTER_ALWAYS_FALSE);

	DynamicFilterData wrong(make_uniq<IsNullFilter>());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { wrong.SetValue(Value::INTEGER(1)); }),
	          "Failed to cast to type - table filter type mismatch");
	EXPECT_FALSE(wrong.initialized);
}

TEST(TableFilterSerialization, FiltersRoundTripAndRefuseUnknownTypes) {
	TestDatabase database;
	ClientContext context(database.db);
	auto round_trip = [&](const TableFilter &filter) {
		MemoryStream stream;
		BinarySerializer::Serialize(filter, stream);
		stream.Rewind();
		bound_parameter_map_t parameters;
		return BinaryDeserializer::Deserialize<TableFilter>(stream, context, parameters);
	};
	ConjunctionAndFilter complex;
	complex.child_filters.push_back(Constant(ExpressionType::COMPARE_GREATERTHAN, 1));
	complex.child_filters.push_back(make_uniq<InFilter>(vector<Value>{Value::INTEGER(1), Value::INTEGER(2)}));
	complex.child_filters.push_back(make_uniq<StructFilter>(0, "a", make_uniq<IsNotNullFilter>()));
	complex.child_filters.push_back(make_uniq<OptionalFilter>(make_uniq<IsNullFilter>()));
	complex.child_filters.push_back(make_uniq<ExpressionFilter>(
	    Compare(ExpressionType::COMPARE_EQUAL, make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0), Int(4))));
	auto restored = round_trip(complex);
	EXPECT_TRUE(restored->Equals(complex));
	EXPECT_EQ(restored->ToString("x"), complex.ToString("x"));

	// the shared data of a dynamic filter is never stored
	DynamicFilter dynamic(make_shared_ptr<DynamicFilterData>(Constant(ExpressionType::COMPARE_LESSTHAN, 0)));
	EXPECT_EQ(round_trip(dynamic)->ToString("x"), "Empty Dynamic Filter (x)");

	MemoryStream stream;
	{
		BinarySerializer serializer(stream);
		serializer.OnObjectBegin();
		serializer.WriteProperty<uint8_t>(100, "filter_type", 10);
		serializer.OnObjectEnd();
	}
	stream.Rewind();
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { BinaryDeserializer::Deserialize<TableFilter>(stream); }),
	          "Unsupported type for deserialization of TableFilter!");
}

} // namespace vellum
