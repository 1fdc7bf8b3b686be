#include "planner_test_helpers.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/execution/operator/scan/physical_table_scan.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/dynamic_filter.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/planner/table_filter_state.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <typeinfo>

namespace vellum {

using namespace planner_test;

namespace {

unique_ptr<TableFilter> Constant(ExpressionType type, int32_t value) {
	return make_uniq<ConstantFilter>(type, Value::INTEGER(value));
}

// The dynamic set keys groups by the identity of the pushing operator and never looks at the
// operator itself, so bare operators of one plan stand for the joins and the scan here.
class PushingOperators {
public:
	explicit PushingOperators(idx_t join_count) : plan(Allocator::DefaultAllocator()) {
		for (idx_t i = 0; i < join_count; i++) {
			joins.push_back(
			    plan.Make<PhysicalOperator>(PhysicalOperatorType::HASH_JOIN, vector<LogicalType>(), idx_t(0)));
		}
		scan = &plan.Make<PhysicalTableScan>(vector<LogicalType>(), TableFunction(), nullptr, idx_t(0))
		            .Cast<PhysicalTableScan>();
	}

	const PhysicalOperator &Join(idx_t index) const { return joins[index].get(); }
	const PhysicalTableScan &Scan() const { return *scan; }

private:
	PhysicalPlan plan;
	vector<reference<PhysicalOperator>> joins;
	optional_ptr<PhysicalTableScan> scan;
};

} // namespace

TEST(TableFilterSet, FiltersOnOneColumnCombineIntoOneAnd) {
	TableFilterSet set;
	set.PushFilter(ColumnIndex(2), Constant(ExpressionType::COMPARE_GREATERTHAN, 1));
	set.PushFilter(ColumnIndex(2), Constant(ExpressionType::COMPARE_LESSTHAN, 5));
	ASSERT_EQ(set.filters.size(), 1u);
	EXPECT_EQ(set.filters[2]->ToString("x"), "x>1 AND x<5");
	set.PushFilter(ColumnIndex(2), make_uniq<IsNotNullFilter>());
	EXPECT_EQ(set.filters[2]->Cast<ConjunctionAndFilter>().child_filters.size(), 3u);

	// a pushed AND stays one child
	set.PushFilter(ColumnIndex(4), make_uniq<IsNullFilter>());
	auto pushed_and = make_uniq<ConjunctionAndFilter>();
	pushed_and->child_filters.push_back(Constant(ExpressionType::COMPARE_EQUAL, 1));
	pushed_and->child_filters.push_back(Constant(ExpressionType::COMPARE_EQUAL, 2));
	set.PushFilter(ColumnIndex(4), std::move(pushed_and));
	auto &combined = set.filters[4]->Cast<ConjunctionAndFilter>();
	ASSERT_EQ(combined.child_filters.size(), 2u);
	EXPECT_EQ(combined.child_filters[1]->filter_type, TableFilterType::CONJUNCTION_AND);

	// a nested column is keyed by its top-level column
	set.PushFilter(ColumnIndex(7, {ColumnIndex(1)}), make_uniq<StructFilter>(1, "b", make_uniq<IsNullFilter>()));
	EXPECT_EQ(set.filters.count(7), 1u);
}

TEST(DynamicTableFilterSet, GroupsPerOperatorAndMergesWithStaticFilters) {
	DynamicTableFilterSet dynamic;
	PushingOperators operators(2);
	auto &join = operators.Join(0);
	auto &other_join = operators.Join(1);
	EXPECT_FALSE(dynamic.HasFilters());
	EXPECT_EQ(dynamic.GetFinalTableFilters(operators.Scan(), nullptr), nullptr);

	TableFilterSet static_filters;
	static_filters.PushFilter(ColumnIndex(0), Constant(ExpressionType::COMPARE_GREATERTHAN, 0));
	dynamic.PushFilter(join, 0, Constant(ExpressionType::COMPARE_LESSTHAN, 10));
	dynamic.PushFilter(join, 1, make_uniq<IsNotNullFilter>());
	EXPECT_TRUE(dynamic.HasFilters());
	auto final_filters = dynamic.GetFinalTableFilters(operators.Scan(), &static_filters);
	ASSERT_NE(final_filters, nullptr);
	EXPECT_EQ(final_filters->filters[0]->ToString("x"), "x>0 AND x<10");
	EXPECT_EQ(final_filters->filters[1]->ToString("y"), "y IS NOT NULL");

	// the result holds copies: later pushes and clears do not reach it
	dynamic.PushFilter(other_join, 1, Constant(ExpressionType::COMPARE_EQUAL, 3));
	dynamic.ClearFilters(join);
	EXPECT_EQ(final_filters->filters.size(), 2u);
	EXPECT_TRUE(dynamic.HasFilters());
	dynamic.ClearFilters(join);
	dynamic.ClearFilters(other_join);
	EXPECT_FALSE(dynamic.HasFilters());
	EXPECT_EQ(dynamic.GetFinalTableFilters(operators.Scan(), &static_filters)->filters.size(), 1u);
}

TEST(DynamicTableFilterSet, PushesAndReadsFromManyThreads) {
	DynamicTableFilterSet dynamic;
	const idx_t thread_count = 4;
	const idx_t pushes = 200;
	PushingOperators operators(thread_count);
	std::atomic<bool> stop{false};
	std::thread reader([&]() {
		while (!stop) {
			auto filters = dynamic.GetFinalTableFilters(operators.Scan(), nullptr);
			if (filters) {
				for (auto &entry : filters->filters) {
					EXPECT_FALSE(entry.second->ToString("x").empty());
				}
			}
		}
	});
	vector<std::thread> writers;
	for (idx_t t = 0; t < thread_count; t++) {
		writers.emplace_back([&, t]() {
			for (idx_t i = 0; i < pushes; i++) {
				dynamic.PushFilter(operators.Join(t), i % 3, Constant(ExpressionType::COMPARE_LESSTHAN, int32_t(i)));
				if (i % 50 == 49) {
					dynamic.ClearFilters(operators.Join(t));
				}
			}
		});
	}
	for (auto &writer : writers) {
		writer.join();
	}
	stop = true;
	reader.join();
	EXPECT_FALSE(dynamic.HasFilters());
}

TEST(TableFilterState, StatesFollowTheFilterTree) {
	TestDatabase database;
	ClientContext context(database.db);
	auto plain = TableFilterState::Initialize(context, *Constant(ExpressionType::COMPARE_EQUAL, 1));
	EXPECT_EQ(typeid(*plain), typeid(TableFilterState));
	OptionalFilter wrapped_in(make_uniq<InFilter>(vector<Value>{Value::INTEGER(1)}));
	auto optional_state = TableFilterState::Initialize(context, wrapped_in);
	EXPECT_EQ(typeid(*optional_state), typeid(TableFilterState));
	InFilter bare({Value::INTEGER(1)});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { TableFilterState::Initialize(context, bare); }),
	          "Unsupported filter type for TableFilterState::Initialize");
	DynamicFilter dynamic;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { TableFilterState::Initialize(context, dynamic); }),
	          "Unsupported filter type for TableFilterState::Initialize");

	// STRUCT(AND(OR(...), expression)): the struct filter adds no state of its own
	auto or_filter = make_uniq<ConjunctionOrFilter>();
	or_filter->child_filters.push_back(make_uniq<IsNullFilter>());
	auto and_filter = make_uniq<ConjunctionAndFilter>();
	and_filter->child_filters.push_back(std::move(or_filter));
	and_filter->child_filters.push_back(make_uniq<ExpressionFilter>(
	    Op(ExpressionType::OPERATOR_IS_NULL, make_uniq<BoundConstantExpression>(Value::INTEGER(1)))));
	StructFilter struct_filter(0, "a", std::move(and_filter));
	auto state = TableFilterState::Initialize(context, struct_filter);
	auto &and_state = dynamic_cast<ConjunctionAndFilterState &>(*state);
	ASSERT_EQ(and_state.child_states.size(), 2u);
	EXPECT_NE(dynamic_cast<ConjunctionOrFilterState *>(and_state.child_states[0].get()), nullptr);
	EXPECT_NE(dynamic_cast<ExpressionFilterState *>(and_state.child_states[1].get()), nullptr);
}

TEST(ExpressionFilter, EvaluatesItsExpressionOverTheConstant) {
	TestDatabase database;
	ClientContext context(database.db);
	ExpressionFilter filter(
	    Op(ExpressionType::OPERATOR_IS_NULL, make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0)));
	EXPECT_TRUE(filter.EvaluateWithConstant(context, Value(LogicalType::INTEGER)));
	EXPECT_FALSE(filter.EvaluateWithConstant(context, Value::INTEGER(5)));
	EXPECT_EQ(filter.CheckStatistics(*BaseStatistics::CreateUnknown(LogicalType::INTEGER).ToUnique()),
	          FilterPropagateResult::NO_PRUNING_POSSIBLE);
}

} // namespace vellum
