#include "../planner/planner_test_helpers.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/optimizer/join_order/cardinality_estimator.hpp"
#include "vellum/optimizer/join_order/filter_info.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"
#include "vellum/optimizer/join_order/query_graph.hpp"
#include "vellum/optimizer/join_order/relation_statistics_helper.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vellum {

using namespace planner_test;

namespace {

TEST(JoinRelationSetTest, SetsAreCanonical) {
	JoinRelationSetManager manager;
	auto &first = manager.GetJoinRelation(std::unordered_set<idx_t> {2, 0, 5});
	auto &second = manager.GetJoinRelation(std::unordered_set<idx_t> {5, 2, 0});
	EXPECT_EQ(&first, &second);
	EXPECT_EQ(first.ToString(), "[0, 2, 5]");

	auto &left = manager.GetJoinRelation(std::unordered_set<idx_t> {0, 2});
	auto &right = manager.GetJoinRelation(std::unordered_set<idx_t> {1, 2});
	auto &all = manager.GetJoinRelation(std::unordered_set<idx_t> {0, 1, 2});
	EXPECT_EQ(&manager.Union(left, right), &all);
	EXPECT_EQ(&manager.Union(left, left), &left);
	EXPECT_EQ(manager.GetJoinRelation(std::unordered_set<idx_t>()).ToString(), "[]");
}

TEST(JoinRelationSetTest, Subsets) {
	JoinRelationSetManager manager;
	auto &set013 = manager.GetJoinRelation(std::unordered_set<idx_t> {0, 1, 3});
	EXPECT_TRUE(JoinRelationSet::IsSubset(set013, manager.GetJoinRelation(std::unordered_set<idx_t> {1, 3})));
	EXPECT_FALSE(JoinRelationSet::IsSubset(set013, manager.GetJoinRelation(2)));
	EXPECT_FALSE(JoinRelationSet::IsSubset(manager.GetJoinRelation(1),
	                                       manager.GetJoinRelation(std::unordered_set<idx_t> {1, 2})));
	EXPECT_FALSE(JoinRelationSet::IsSubset(manager.GetJoinRelation(std::unordered_set<idx_t>()),
	                                       manager.GetJoinRelation(1)));
}

TEST(QueryGraphEdgesTest, EdgesNeighborsAndConnections) {
	JoinRelationSetManager manager;
	auto &r0 = manager.GetJoinRelation(0);
	auto &r1 = manager.GetJoinRelation(1);
	auto &r2 = manager.GetJoinRelation(2);
	auto &r13 = manager.GetJoinRelation(std::unordered_set<idx_t> {1, 3});
	FilterInfo first(nullptr, manager.Union(r0, r1), 0);
	FilterInfo second(nullptr, manager.Union(r0, r1), 1);

	QueryGraphEdges edges;
	// a cross product edge first: the filters join it
	edges.CreateEdge(r0, r1, nullptr);
	edges.CreateEdge(r0, r1, &first);
	edges.CreateEdge(r0, r1, &second);
	auto connections = edges.GetConnections(r0, r1);
	ASSERT_EQ(connections.size(), 1u);
	ASSERT_EQ(connections[0].get().filters.size(), 2u);
	EXPECT_EQ(connections[0].get().filters[0].get(), &first);

	edges.CreateEdge(r0, r13, nullptr);
	std::unordered_set<idx_t> exclusion;
	auto neighbors = edges.GetNeighbors(r0, exclusion);
	std::sort(neighbors.begin(), neighbors.end());
	EXPECT_EQ(neighbors, vector<idx_t>({1}));
	exclusion.insert(1);
	EXPECT_TRUE(edges.GetNeighbors(r0, exclusion).empty());

	// edges of every subset of the source set count
	edges.CreateEdge(r1, r2, nullptr);
	edges.CreateEdge(manager.Union(r0, r1), r2, nullptr);
	EXPECT_EQ(edges.GetConnections(manager.Union(r0, r1), r2).size(), 2u);
	// one line per edge; the order of the sources follows a hash map
	auto lines = StringUtil::Split(edges.ToString(), "\n");
	std::sort(lines.begin(), lines.end());
	EXPECT_EQ(StringUtil::Join(lines, "|"), "[0, 1] -> [2]|[0] -> [1, 3]|[0] -> [1]|[1] -> [2]");
}

//! Two relations joined by one filter, estimated.
class CardinalityEstimatorTest : public ::testing::Test {
protected:
	double Estimate(ExpressionType comparison, DistinctCount left_count, DistinctCount right_count,
	                JoinType join_type = JoinType::INNER) {
		auto &r0 = manager.GetJoinRelation(0);
		auto &r1 = manager.GetJoinRelation(1);
		auto &both = manager.Union(r0, r1);
		vector<unique_ptr<FilterInfo>> filters;
		filters.push_back(make_uniq<FilterInfo>(Compare(comparison, ColumnRef(0, 0), ColumnRef(1, 0)), both, 0,
		                                        join_type));
		filters[0]->SetLeftSet(&r0);
		filters[0]->SetRightSet(&r1);
		filters[0]->left_binding = ColumnBinding(0, 0);
		filters[0]->right_binding = ColumnBinding(1, 0);
		CardinalityEstimator estimator;
		estimator.InitEquivalentRelations(filters);
		RelationStats left;
		left.cardinality = 1000;
		left.distinct_counts.push_back(left_count);
		RelationStats right;
		right.cardinality = 100;
		right.distinct_counts.push_back(right_count);
		estimator.InitCardinalityEstimatorProps(&r0, left);
		estimator.InitCardinalityEstimatorProps(&r1, right);
		return estimator.EstimateCardinalityWithSet(both);
	}

	JoinRelationSetManager manager;
};

TEST_F(CardinalityEstimatorTest, EqualityDividesByTheTotalDomain) {
	EXPECT_DOUBLE_EQ(Estimate(ExpressionType::COMPARE_EQUAL, {50, true}, {80, true}), 1250);
	// fallback counts keep the smaller one
	EXPECT_DOUBLE_EQ(Estimate(ExpressionType::COMPARE_EQUAL, {1000, false}, {100, false}), 1000);
}

TEST_F(CardinalityEstimatorTest, RangesAndSemiJoins) {
	EXPECT_DOUBLE_EQ(Estimate(ExpressionType::COMPARE_LESSTHAN, {50, true}, {80, true}),
	                 100000 / std::pow(80.0, 0.6666666666666666));
	EXPECT_DOUBLE_EQ(Estimate(ExpressionType::COMPARE_EQUAL, {50, true}, {80, true}, JoinType::SEMI), 200);
}

TEST(RelationStatisticsTest, CombineNonReorderable) {
	RelationStats left;
	left.cardinality = 5;
	left.initialized = true;
	RelationStats right;
	right.cardinality = 7;
	right.initialized = true;
	auto Combine = [&](LogicalOperatorType type, bool all) {
		LogicalSetOperation setop(9, 1, type, all, true);
		return RelationStatisticsHelper::CombineStatsOfNonReorderableOperator(setop, {left, right}).cardinality;
	};
	EXPECT_EQ(Combine(LogicalOperatorType::LOGICAL_UNION, true), 12u);
	EXPECT_EQ(Combine(LogicalOperatorType::LOGICAL_UNION, false), 7u);
	EXPECT_EQ(Combine(LogicalOperatorType::LOGICAL_INTERSECT, true), 5u);
	EXPECT_EQ(Combine(LogicalOperatorType::LOGICAL_EXCEPT, true), 5u);
	LogicalComparisonJoin semi(JoinType::SEMI);
	EXPECT_EQ(RelationStatisticsHelper::CombineStatsOfNonReorderableOperator(semi, {left, right}).cardinality, 5u);
	right.initialized = false;
	EXPECT_EQ(Combine(LogicalOperatorType::LOGICAL_UNION, true), 5u);
}

TEST(RelationStatisticsTest, GroupEstimates) {
	auto Groups = [](vector<idx_t> counts, idx_t rows) {
		RelationStats child;
		child.cardinality = rows;
		vector<unique_ptr<Expression>> select_list;
		LogicalAggregate aggregate(1, 2, std::move(select_list));
		GroupingSet set;
		for (idx_t i = 0; i < counts.size(); i++) {
			child.distinct_counts.push_back(DistinctCount {counts[i], true});
			child.column_names.push_back("c");
			aggregate.groups.push_back(ColumnRef(0, i));
			set.insert(i);
		}
		aggregate.grouping_sets.push_back(set);
		return RelationStatisticsHelper::ExtractAggregationStats(aggregate, child).cardinality;
	};
	EXPECT_EQ(Groups({100}, 1000), 99u);
	EXPECT_EQ(Groups({10, 10}, 1000), 94u);
	EXPECT_EQ(Groups({1000}, 10), 9u);
}

TEST(RelationStatisticsTest, LimitCapsTheCardinality) {
	RelationStats stats;
	stats.cardinality = 1000;
	LogicalLimit limit(BoundLimitNode::ConstantValue(10), BoundLimitNode());
	ModifyStatsIfLimit(&limit, stats);
	EXPECT_EQ(stats.cardinality, 10u);
	stats.cardinality = 3;
	ModifyStatsIfLimit(&limit, stats);
	EXPECT_EQ(stats.cardinality, 3u);
}

} // namespace
} // namespace vellum
