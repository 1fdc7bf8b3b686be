#include "planner_test_helpers.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_cte.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_pivot.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_sample.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"
#include "vellum/planner/operator/logical_top_n.hpp"
#include "vellum/planner/operator/logical_unnest.hpp"
#include "vellum/planner/operator/logical_window.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class RelationalOperatorTest : public ::testing::Test {
protected:
	RelationalOperatorTest() : context(database.db) {}

	//! A leaf of two INTEGER columns under table index 0 estimating `rows` rows.
	static unique_ptr<LogicalOperator> Leaf(idx_t rows = 0) {
		return make_uniq<TestLeaf>(0, vector<LogicalType>{LogicalType::INTEGER, LogicalType::VARCHAR}, rows);
	}

	//! The plan copied through its stored form.
	unique_ptr<LogicalOperator> RoundTrip(LogicalOperator &op) { return op.Copy(context); }

	TestDatabase database;
	ClientContext context;
};

std::string Bindings(LogicalOperator &op) {
	return LogicalOperator::ColumnBindingsToString(op.GetColumnBindings());
}

} // namespace

TEST_F(RelationalOperatorTest, SplitPredicatesFlattensAndConjunctions) {
	auto a = [] { return ColumnRef(0, 0, LogicalType::BOOLEAN); };
	auto b = [] { return ColumnRef(0, 1, LogicalType::BOOLEAN); };
	auto c = [] { return ColumnRef(0, 2, LogicalType::BOOLEAN); };
	auto order = [](LogicalFilter &filter) {
		vector<idx_t> result;
		for (auto &expr : filter.expressions) {
			result.push_back(expr->Cast<BoundColumnRefExpression>().binding.column_index);
		}
		return result;
	};
	LogicalFilter right_nested(And(a(), And(b(), c())));
	EXPECT_EQ(order(right_nested), (vector<idx_t>{0, 1, 2}));
	LogicalFilter left_nested(And(And(a(), b()), c()));
	EXPECT_EQ(order(left_nested), (vector<idx_t>{0, 2, 1}));
	LogicalFilter single(a());
	EXPECT_EQ(order(single), (vector<idx_t>{0}));
	EXPECT_FALSE(LogicalFilter::SplitPredicates(single.expressions));
}

TEST_F(RelationalOperatorTest, PassThroughOperatorsKeepOrMapTheirChildsColumns) {
	LogicalFilter filter;
	filter.AddChild(Leaf());
	filter.ResolveOperatorTypes();
	EXPECT_EQ(Bindings(filter), "{#[0.0], #[0.1]}");
	filter.projection_map = {1};
	filter.ResolveOperatorTypes();
	EXPECT_EQ(Bindings(filter), "{#[0.1]}");
	EXPECT_EQ(filter.types, (vector<LogicalType>{LogicalType::VARCHAR}));
	EXPECT_TRUE(filter.HasProjectionMap());

	LogicalOrder order({});
	order.AddChild(Leaf());
	EXPECT_EQ(Bindings(order), "{#[0.0], #[0.1]}");
	EXPECT_FALSE(order.HasProjectionMap());

	LogicalWindow window(3);
	window.expressions.push_back(Int(1));
	window.AddChild(Leaf());
	window.ResolveOperatorTypes();
	EXPECT_EQ(Bindings(window), "{#[0.0], #[0.1], #[3.0]}");
	EXPECT_EQ(window.types.size(), 3u);
	EXPECT_EQ(window.GetTableIndex(), (vector<idx_t>{3}));

	LogicalUnnest unnest(4);
	unnest.expressions.push_back(Int(1));
	unnest.AddChild(Leaf());
	EXPECT_EQ(Bindings(unnest), "{#[0.0], #[0.1], #[4.0]}");

	LogicalDistinct distinct(DistinctType::DISTINCT);
	distinct.AddChild(Leaf());
	EXPECT_EQ(Bindings(distinct), "{#[0.0], #[0.1]}");

	LogicalFilter orphan;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { orphan.GetColumnBindings(); }),
	          "Attempted to access index 0 within vector of size 0");
}

TEST_F(RelationalOperatorTest, AggregateBindsGroupsAggregatesAndGroupings) {
	vector<unique_ptr<Expression>> aggregates;
	for (int i = 0; i < 3; i++) {
		aggregates.push_back(Int(i));
	}
	LogicalAggregate aggregate(1, 2, std::move(aggregates));
	aggregate.groups.push_back(ColumnRef(0, 0));
	aggregate.groups.push_back(ColumnRef(0, 1, LogicalType::VARCHAR));
	aggregate.groupings_index = 3;
	aggregate.grouping_functions.push_back({0});
	aggregate.AddChild(Leaf(40));
	aggregate.ResolveOperatorTypes();
	EXPECT_EQ(Bindings(aggregate), "{#[1.0], #[1.1], #[2.0], #[2.1], #[2.2], #[3.0]}");
	EXPECT_EQ(aggregate.types.back(), LogicalType::BIGINT);
	EXPECT_EQ(aggregate.GetTableIndex(), (vector<idx_t>{1, 2, 3}));
	EXPECT_EQ(aggregate.EstimateCardinality(context), 40u);
	auto params = aggregate.ParamsToString();
	EXPECT_EQ(params.find("Groups")->second, "#[0.0]\n#[0.1]");
	EXPECT_EQ(params.find("Expressions")->second, "0\n1\n2");

	LogicalAggregate ungrouped(1, 2, vector<unique_ptr<Expression>>());
	ungrouped.grouping_sets.push_back({});
	ungrouped.AddChild(Leaf(40));
	EXPECT_EQ(ungrouped.EstimateCardinality(context), 1u);
	EXPECT_EQ(ungrouped.GetTableIndex(), (vector<idx_t>{1, 2}));
}

TEST_F(RelationalOperatorTest, LimitsSamplesAndTopNCapTheirEstimates) {
	struct Case {
		const char *label;
		BoundLimitNode limit;
		idx_t child_rows;
		idx_t expected;
	};
	vector<Case> cases;
	cases.push_back({"constant above the input", BoundLimitNode::ConstantValue(10), 5, 5});
	cases.push_back({"constant below the input", BoundLimitNode::ConstantValue(10), 50, 10});
	cases.push_back({"percentage", BoundLimitNode::ConstantPercentage(50), 1001, 500});
	cases.push_back({"expression", BoundLimitNode::ExpressionValue(Int(3)), 77, 77});
	for (auto &c : cases) {
		SCOPED_TRACE(c.label);
		LogicalLimit limit(std::move(c.limit), BoundLimitNode());
		limit.AddChild(Leaf(c.child_rows));
		EXPECT_EQ(limit.EstimateCardinality(context), c.expected);
	}

	auto sample_of = [&](Value size, bool percentage, idx_t rows) {
		auto options = make_uniq<SampleOptions>();
		options->sample_size = std::move(size);
		options->is_percentage = percentage;
		LogicalSample sample(std::move(options), Leaf(rows));
		return sample.EstimateCardinality(context);
	};
	EXPECT_EQ(sample_of(Value::DOUBLE(10), true, 1000), 100u);
	EXPECT_EQ(sample_of(Value::BIGINT(1000000), false, 1000), 1000u);
	LogicalSample no_options(nullptr, Leaf(5));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { no_options.EstimateCardinality(context); }),
	          "Attempted to dereference unique_ptr that is NULL!");

	LogicalTopN top_n({}, 7, 100);
	top_n.AddChild(Leaf(3));
	EXPECT_EQ(top_n.EstimateCardinality(context), 3u);
	LogicalTopN top_n_large({}, 7, 0);
	top_n_large.AddChild(Leaf(30));
	EXPECT_EQ(top_n_large.EstimateCardinality(context), 7u);
}

TEST_F(RelationalOperatorTest, ProducingOperatorsOwnTheirTableIndexes) {
	LogicalSetOperation set_operation(5, 2, Leaf(), Leaf(), LogicalOperatorType::LOGICAL_UNION, true);
	set_operation.ResolveOperatorTypes();
	EXPECT_EQ(Bindings(set_operation), "{#[5.0], #[5.1]}");
	EXPECT_EQ(set_operation.types.size(), 2u);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { LogicalSetOperation(5, 2, Leaf(), Leaf(), LogicalOperatorType::LOGICAL_FILTER, true); }),
	          "LogicalSetOperation can only be UNION, EXCEPT or INTERSECT");

	BoundPivotInfo info;
	info.types = {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::BIGINT};
	LogicalPivot pivot(6, Leaf(), std::move(info));
	EXPECT_EQ(Bindings(pivot), "{#[6.0], #[6.1], #[6.2]}");

	LogicalRecursiveCTE recursive("t", 4, 2, true, Leaf(), Leaf());
	EXPECT_EQ(Bindings(recursive), "{#[4.0], #[4.1]}");
	auto params = recursive.ParamsToString();
	vector<std::pair<std::string, std::string>> entries(params.begin(), params.end());
	EXPECT_EQ(entries, (vector<std::pair<std::string, std::string>>{{"CTE Name", "t"}, {"Table Index", "4"}}));

	LogicalMaterializedCTE materialized("m", 8, 2, Leaf(),
	                                    make_uniq<TestLeaf>(9, vector<LogicalType>{LogicalType::DATE}),
	                                    CTEMaterialize::CTE_MATERIALIZE_ALWAYS);
	EXPECT_EQ(Bindings(materialized), "{#[9.0]}");
	materialized.children.pop_back();
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { materialized.GetColumnBindings(); }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST_F(RelationalOperatorTest, DistinctAndOrderShowTheirKeys) {
	vector<unique_ptr<Expression>> targets;
	targets.push_back(ColumnRef(0, 0));
	LogicalDistinct distinct(std::move(targets), DistinctType::DISTINCT_ON);
	distinct.SetEstimatedCardinality(4);
	auto params = distinct.ParamsToString();
	vector<std::string> keys;
	for (auto &entry : params) {
		keys.push_back(entry.first);
	}
	EXPECT_EQ(keys, (vector<std::string>{"Expressions", "__estimated_cardinality__", "Distinct Targets"}));

	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST, ColumnRef(0, 1));
	LogicalOrder order(std::move(orders));
	EXPECT_EQ(order.ParamsToString().find("__order_by__")->second, "#[0.1]");
}

TEST_F(RelationalOperatorTest, StoredFormsRestoreEveryPersistedField) {
	// a chain of every relational operator that can be read back, over a projection leaf
	vector<unique_ptr<Expression>> list;
	list.push_back(Int(1));
	list.push_back(Int(2));
	unique_ptr<LogicalOperator> plan = make_uniq<LogicalProjection>(0, std::move(list));

	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(ColumnRef(0, 1));
	auto aggregate = make_uniq<LogicalAggregate>(1, 2, std::move(aggregates));
	aggregate->groups.push_back(ColumnRef(0, 0));
	aggregate->grouping_sets = {{0}, {}};
	aggregate->groupings_index = 3;
	aggregate->grouping_functions = {{0}};
	aggregate->distinct_validity = TupleDataValidityType::CANNOT_HAVE_NULL_VALUES;
	aggregate->AddChild(std::move(plan));

	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_FIRST, ColumnRef(1, 0));
	auto top_n = make_uniq<LogicalTopN>(std::move(orders), 5, 2);
	top_n->AddChild(std::move(aggregate));
	auto limit = make_uniq<LogicalLimit>(BoundLimitNode::ConstantValue(10), BoundLimitNode::ExpressionValue(Int(3)));
	limit->AddChild(std::move(top_n));
	auto distinct = make_uniq<LogicalDistinct>(DistinctType::DISTINCT_ON);
	distinct->distinct_targets.push_back(ColumnRef(1, 0));
	distinct->order_by = make_uniq<BoundOrderModifier>();
	distinct->order_by->orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, ColumnRef(2, 0));
	distinct->AddChild(std::move(limit));
	LogicalSetOperation set_operation(7, 3, LogicalOperatorType::LOGICAL_EXCEPT, false, true);
	set_operation.AddChild(std::move(distinct));
	set_operation.AddChild(make_uniq<LogicalProjection>(0, vector<unique_ptr<Expression>>()));

	auto copy = RoundTrip(set_operation);
	ASSERT_EQ(copy->type, LogicalOperatorType::LOGICAL_EXCEPT);
	auto &copied_set = copy->Cast<LogicalSetOperation>();
	EXPECT_EQ(copied_set.table_index, 7u);
	EXPECT_EQ(copied_set.column_count, 3u);
	EXPECT_FALSE(copied_set.setop_all);
	EXPECT_TRUE(copied_set.allow_out_of_order);
	auto &copied_distinct = copy->children[0]->Cast<LogicalDistinct>();
	EXPECT_EQ(copied_distinct.distinct_type, DistinctType::DISTINCT_ON);
	EXPECT_TRUE(BoundOrderModifier::Equals(copied_distinct.order_by,
	                                       set_operation.children[0]->Cast<LogicalDistinct>().order_by));
	auto &copied_limit = copied_distinct.children[0]->Cast<LogicalLimit>();
	EXPECT_EQ(copied_limit.limit_val.GetConstantValue(), 10u);
	EXPECT_EQ(copied_limit.offset_val.GetValueExpression().ToString(), "3");
	auto &copied_top_n = copied_limit.children[0]->Cast<LogicalTopN>();
	EXPECT_EQ(copied_top_n.limit, 5u);
	EXPECT_EQ(copied_top_n.offset, 2u);
	EXPECT_EQ(copied_top_n.orders[0].ToString(), "#[1.0] DESC NULLS FIRST");
	auto &copied_aggregate = copied_top_n.children[0]->Cast<LogicalAggregate>();
	EXPECT_EQ(copied_aggregate.group_index, 1u);
	EXPECT_EQ(copied_aggregate.aggregate_index, 2u);
	EXPECT_EQ(copied_aggregate.groupings_index, 3u);
	EXPECT_EQ(copied_aggregate.grouping_sets, (vector<GroupingSet>{{0}, {}}));
	EXPECT_EQ(copied_aggregate.grouping_functions, (vector<vector<idx_t>>{{0}}));
	EXPECT_EQ(copied_aggregate.distinct_validity, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
	EXPECT_EQ(copied_aggregate.children[0]->expressions.size(), 2u);
	copy->ResolveOperatorTypes();
	EXPECT_EQ(copy->children[0]->types,
	          (vector<LogicalType>{LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::BIGINT}));
}

TEST_F(RelationalOperatorTest, StoredCteAndPivotOperatorsRoundTrip) {
	auto materialized = make_uniq<LogicalMaterializedCTE>(
	    "m", 8, 1, make_uniq<LogicalProjection>(0, vector<unique_ptr<Expression>>()),
	    make_uniq<LogicalProjection>(1, vector<unique_ptr<Expression>>()), CTEMaterialize::CTE_MATERIALIZE_NEVER);
	auto copy = RoundTrip(*materialized);
	auto &copied = copy->Cast<LogicalMaterializedCTE>();
	EXPECT_EQ(copied.ctename, "m");
	EXPECT_EQ(copied.table_index, 8u);
	EXPECT_EQ(copied.materialize, CTEMaterialize::CTE_MATERIALIZE_NEVER);

	LogicalRecursiveCTE recursive("r", 4, 1, true, make_uniq<LogicalProjection>(0, vector<unique_ptr<Expression>>()),
	                              make_uniq<LogicalProjection>(1, vector<unique_ptr<Expression>>()));
	recursive.key_targets.push_back(ColumnRef(4, 0));
	recursive.ref_recurring = true;
	auto recursive_copy = RoundTrip(recursive);
	auto &copied_recursive = recursive_copy->Cast<LogicalRecursiveCTE>();
	EXPECT_TRUE(copied_recursive.union_all);
	EXPECT_TRUE(copied_recursive.ref_recurring);
	EXPECT_EQ(copied_recursive.key_targets.size(), 1u);

	BoundPivotInfo info;
	info.group_count = 1;
	info.types = {LogicalType::INTEGER};
	info.pivot_values = {"a"};
	info.aggregates.push_back(Int(1));
	LogicalPivot pivot(6, make_uniq<LogicalProjection>(0, vector<unique_ptr<Expression>>()), std::move(info));
	auto pivot_copy = RoundTrip(pivot);
	auto &copied_pivot = pivot_copy->Cast<LogicalPivot>();
	EXPECT_EQ(copied_pivot.pivot_index, 6u);
	EXPECT_EQ(copied_pivot.bound_pivot.pivot_values, (vector<std::string>{"a"}));
	EXPECT_EQ(copied_pivot.bound_pivot.aggregates.size(), 1u);
}

} // namespace vellum
