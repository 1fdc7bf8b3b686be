#include "../planner/query_node/select_planning_helpers.hpp"

#include "vellum/main/config.hpp"
#include "vellum/main/settings.hpp"

#include <gtest/gtest.h>

// Plans of SQL text after the optimizer: where filters end up, which joins they turn into,
// what statistics fold away and how joins are ordered.

namespace vellum {

using namespace select_planning;

namespace {

class OptimizerPlanTest : public SelectPlanningTest {
public:
	std::string Optimized(const std::string &sql) { return Plan(sql, true).plan; }

	void Disable(const std::string &names) {
		DisabledOptimizersSetting::SetGlobal(nullptr, DBConfig::GetConfig(Context()), Value(names));
	}
};

struct PlanCase {
	const char *sql;
	const char *plan;
};

void ExpectPlans(OptimizerPlanTest &test, const vector<PlanCase> &cases) {
	for (auto &c : cases) {
		EXPECT_EQ(test.Optimized(c.sql), c.plan) << c.sql;
	}
}

TEST_F(OptimizerPlanTest, FiltersMoveIntoJoinsAndScans) {
	ExpectPlans(*this, {
	    // a filter over a cross product: one side into its scan, both sides into the join
	    {"SELECT * FROM t1, t2 WHERE t1.a = t2.a AND t1.a > 5",
	     "PROJECTION [Expressions: a, b, a, c]\n"
	     "  COMPARISON_JOIN [Join Type: INNER; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "    SEQ_SCAN [Filters: a>5]\n"
	     "    SEQ_SCAN\n"},
	    // equalities spread through the equivalence sets of the combiner
	    {"SELECT * FROM t1, t2, t3 WHERE t1.a = t2.a AND t2.a = t3.i",
	     "PROJECTION [Expressions: a, b, a, c, l, i]\n"
	     "  COMPARISON_JOIN [Join Type: INNER; Conditions: (CAST(a AS BIGINT) = CAST(i AS BIGINT)), "
	     "(CAST(a AS BIGINT) = a)]\n"
	     "    SEQ_SCAN\n"
	     "    COMPARISON_JOIN [Join Type: INNER; Conditions: (a = CAST(i AS BIGINT))]\n"
	     "      SEQ_SCAN\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT * FROM t1 WHERE a = 1 AND a = 2", "EMPTY_RESULT\n"},
	    // a LIKE prefix narrows the scan; the LIKE itself stays
	    {"SELECT * FROM t1 WHERE b LIKE 'ab%'",
	     "PROJECTION [Expressions: a, b]\n"
	     "  FILTER [Expressions: (b ~~ 'ab%')]\n"
	     "    SEQ_SCAN [Filters: b>='ab' AND b<'ac']\n"},
	    {"SELECT * FROM t1 WHERE b LIKE 'abc'",
	     "PROJECTION [Expressions: a, b]\n"
	     "  SEQ_SCAN [Filters: b='abc']\n"},
	    // group filters pass the aggregate, aggregate filters stay above it
	    {"SELECT * FROM (SELECT b, count(*) AS c FROM t1 GROUP BY b) s WHERE b = 'x' AND c > 1",
	     "PROJECTION [Expressions: b, c]\n"
	     "  PROJECTION [Expressions: b, c]\n"
	     "    FILTER [Expressions: (c > 1)]\n"
	     "      AGGREGATE [Groups: b; Expressions: count_star()]\n"
	     "        SEQ_SCAN [Filters: b='x']\n"},
	    // an aggregate without groups keeps every filter
	    {"SELECT * FROM (SELECT count(*) AS c FROM t1 WHERE a > 1) s WHERE c = 0",
	     "PROJECTION [Expressions: c]\n"
	     "  PROJECTION [Expressions: c]\n"
	     "    FILTER [Expressions: (c = 0)]\n"
	     "      AGGREGATE [Expressions: count_star()]\n"
	     "        SEQ_SCAN [Filters: a>1]\n"},
	});
}

TEST_F(OptimizerPlanTest, OuterJoinsOnlyTakeWhatKeepsTheirNulls) {
	ExpectPlans(*this, {
	    // rejecting the NULL row of the right side makes the join an inner join
	    {"SELECT * FROM t1 LEFT JOIN t2 ON t1.a = t2.a WHERE t2.c = 1",
	     "PROJECTION [Expressions: a, b, a, c]\n"
	     "  COMPARISON_JOIN [Join Type: INNER; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "    SEQ_SCAN\n"
	     "    SEQ_SCAN [Filters: c=1.0e0]\n"},
	    // IS NULL is true on the NULL row: the filter stays and the join stays a left join
	    {"SELECT * FROM t1 LEFT JOIN t2 ON t1.a = t2.a WHERE t2.c IS NULL",
	     "PROJECTION [Expressions: a, b, a, c]\n"
	     "  FILTER [Expressions: (c IS NULL)]\n"
	     "    COMPARISON_JOIN [Join Type: LEFT; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "      SEQ_SCAN\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT * FROM t1 LEFT JOIN t2 ON t1.a = t2.a WHERE t1.a = 5",
	     "PROJECTION [Expressions: a, b, a, c]\n"
	     "  COMPARISON_JOIN [Join Type: LEFT; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "    SEQ_SCAN [Filters: a=5]\n"
	     "    SEQ_SCAN\n"},
	    // a left-side filter of a left join implies one on the right side's join key
	    {"SELECT * FROM t2 LEFT JOIN t2 AS u ON t2.a = u.a WHERE t2.a = 5",
	     "PROJECTION [Expressions: a, c, a, c]\n"
	     "  COMPARISON_JOIN [Join Type: LEFT; Conditions: (a = a)]\n"
	     "    SEQ_SCAN [Filters: a=5]\n"
	     "    SEQ_SCAN [Filters: a=5]\n"},
	    // a full outer join keeps filters on one side above it
	    {"SELECT * FROM t1 FULL OUTER JOIN t2 ON t1.a = t2.a WHERE t1.a = 5",
	     "PROJECTION [Expressions: a, b, a, c]\n"
	     "  FILTER [Expressions: (a = 5)]\n"
	     "    COMPARISON_JOIN [Join Type: FULL; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "      SEQ_SCAN\n"
	     "      SEQ_SCAN\n"},
	    // and pushes a filter on the merged key into both inputs
	    {"SELECT * FROM t2 FULL OUTER JOIN t2 AS u USING (a) WHERE a = 5",
	     "PROJECTION [Expressions: a, c, c]\n"
	     "  COMPARISON_JOIN [Join Type: FULL; Conditions: (a = a)]\n"
	     "    SEQ_SCAN [Filters: a=5]\n"
	     "    SEQ_SCAN [Filters: a=5]\n"},
	});
}

TEST_F(OptimizerPlanTest, MarkJoinsBecomeSemiJoinsUnlessTheMarkerIsRead) {
	ExpectPlans(*this, {
	    {"SELECT a, a IN (SELECT a FROM t2) FROM t1",
	     "PROJECTION [Expressions: a, SUBQUERY]\n"
	     "  COMPARISON_JOIN [Join Type: MARK; Conditions: (CAST(a AS BIGINT) = #[8.0])]\n"
	     "    SEQ_SCAN\n"
	     "    PROJECTION [Expressions: a]\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT * FROM t1 WHERE a IN (SELECT a FROM t2) AND a > 3",
	     "PROJECTION [Expressions: a, b]\n"
	     "  COMPARISON_JOIN [Join Type: SEMI; Conditions: (CAST(a AS BIGINT) = #[8.0])]\n"
	     "    SEQ_SCAN [Filters: a>3]\n"
	     "    PROJECTION [Expressions: a]\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT a FROM t1 WHERE a IN (SELECT a FROM t2)",
	     "PROJECTION [Expressions: a]\n"
	     "  COMPARISON_JOIN [Join Type: SEMI; Conditions: (CAST(a AS BIGINT) = #[8.0])]\n"
	     "    SEQ_SCAN\n"
	     "    PROJECTION [Expressions: a]\n"
	     "      SEQ_SCAN\n"},
	});
}

TEST_F(OptimizerPlanTest, StatisticsFoldWhatTheyDecide) {
	ExpectPlans(*this, {
	    {"SELECT * FROM (SELECT 1 AS x) s WHERE x > 5", "EMPTY_RESULT\n"},
	    {"SELECT * FROM (SELECT 1 AS x) s WHERE x < 5",
	     "PROJECTION [Expressions: x]\n"
	     "  PROJECTION [Expressions: x]\n"
	     "    DUMMY_SCAN\n"},
	});
}

TEST_F(OptimizerPlanTest, StatisticsFoldExpressions) {
	ExpectPlans(*this, {
	    {"SELECT x FROM (SELECT 5 AS x) s WHERE x BETWEEN 1 AND 10",
	     "PROJECTION [Expressions: x]\n"
	     "  PROJECTION [Expressions: x]\n"
	     "    DUMMY_SCAN\n"},
	    {"SELECT x IS NULL, x IS NOT NULL FROM (SELECT 5 AS x) s",
	     "PROJECTION [Expressions: false, true]\n"
	     "  PROJECTION [Expressions: x]\n"
	     "    DUMMY_SCAN\n"},
	    // a COALESCE argument that is never NULL ends the list
	    {"SELECT coalesce(x, y) FROM (SELECT 5 AS x, 7 AS y) s",
	     "PROJECTION [Expressions: x]\n"
	     "  PROJECTION [Expressions: x, y]\n"
	     "    DUMMY_SCAN\n"},
	    {"SELECT * FROM (SELECT 5 AS x, 7 AS y) s WHERE x = 5 OR y < 2",
	     "PROJECTION [Expressions: x, y]\n"
	     "  PROJECTION [Expressions: x, y]\n"
	     "    DUMMY_SCAN\n"},
	    // a column below an outer join may be NULL whatever its input says
	    {"SELECT * FROM t1 LEFT JOIN (SELECT 1 AS k, 5 AS c) r ON t1.a = r.k WHERE r.c IS NULL",
	     "PROJECTION [Expressions: a, b, k, c]\n"
	     "  FILTER [Expressions: (c IS NULL)]\n"
	     "    COMPARISON_JOIN [Join Type: LEFT; Conditions: (a = k)]\n"
	     "      SEQ_SCAN\n"
	     "      PROJECTION [Expressions: k, c]\n"
	     "        DUMMY_SCAN\n"},
	});
}

TEST_F(OptimizerPlanTest, SingleInputOperatorsPassOrStopFilters) {
	ExpectPlans(*this, {
	    {"SELECT * FROM (SELECT a FROM t1 LIMIT 0) s WHERE a = 1", "EMPTY_RESULT\n"},
	    {"SELECT * FROM (SELECT a FROM t1 ORDER BY a) s WHERE a = 1",
	     "PROJECTION [Expressions: a]\n"
	     "  ORDER_BY [__order_by__: memdb.main.t1.a]\n"
	     "    PROJECTION [Expressions: a]\n"
	     "      SEQ_SCAN [Filters: a=1]\n"},
	    {"SELECT * FROM (SELECT a FROM t1 LIMIT 5) s WHERE a = 1",
	     "PROJECTION [Expressions: a]\n"
	     "  FILTER [Expressions: (a = 1)]\n"
	     "    LIMIT\n"
	     "      PROJECTION [Expressions: a]\n"
	     "        SEQ_SCAN\n"},
	    // opposite bounds on one constant are kept, not found contradictory
	    {"SELECT * FROM t1 WHERE a > 1 AND a < 1",
	     "PROJECTION [Expressions: a, b]\n"
	     "  SEQ_SCAN [Filters: a>1 AND a<1]\n"},
	});
}

TEST_F(OptimizerPlanTest, DisabledPassesLeaveTheirFiltersInPlace) {
	Disable("filter_pushdown,statistics_propagation");
	ExpectPlans(*this, {
	    {"SELECT * FROM t1 WHERE a = 1 AND a = 2",
	     "PROJECTION [Expressions: a, b]\n"
	     "  FILTER [Expressions: (a = CAST(1 AS INTEGER)), (a = CAST(2 AS INTEGER))]\n"
	     "    SEQ_SCAN\n"},
	});
}

} // namespace
} // namespace vellum
