// Subqueries inside expressions: uncorrelated ones planned into one-row aggregates, cross
// products and mark joins; correlated ones and LATERAL joins into dependent joins with the
// duplicate-elimination decision per column type.

#include "select_planning_helpers.hpp"

#include "vellum/main/client_config.hpp"
#include "vellum/planner/operator/logical_dependent_join.hpp"
#include "vellum/planner/subquery/dependent_join_creation.hpp"

#include <regex>

namespace vellum {

using namespace select_planning;

namespace {

const char *const MULTIPLE_ROWS_CHECK =
    "CASE  WHEN ((#[.1] > 1)) THEN (\"error\"('More than one row returned by a subquery used as an expression - "
    "scalar subqueries can only return a single row., , Use \"SET scalar_subquery_error_on_multiple_rows=false\" to "
    "revert to previous behavior of returning a random row.')) ELSE #[.0] END";

//! The plan text with the table indexes of column references left out: they count every index
//! the binders drew, which says nothing about the plan's shape.
std::string WithoutTableIndexes(const std::string &plan) {
	return std::regex_replace(plan, std::regex("#\\[[0-9]+\\."), "#[.");
}

//! The first dependent join of the plan, depth first.
optional_ptr<LogicalDependentJoin> FindDependentJoin(LogicalOperator &op) {
	if (op.type == LogicalOperatorType::LOGICAL_DEPENDENT_JOIN) {
		return &op.Cast<LogicalDependentJoin>();
	}
	for (auto &child : op.children) {
		auto result = FindDependentJoin(*child);
		if (result) {
			return result;
		}
	}
	return nullptr;
}

class SubqueryPlanningTest : public SelectPlanningTest {};

} // namespace

TEST_F(SubqueryPlanningTest, UncorrelatedSubqueriesBecomeJoinsBelowTheirClause) {
	struct Case {
		const char *sql;
		const char *types;
		std::string plan;
	};
	const Case cases[] = {
	    // without FROM there is no cross product: the subquery's one row is the input
	    {"SELECT (SELECT 42)", "INTEGER",
	     std::string("PROJECTION [Expressions: SUBQUERY]\n"
	                 "  PROJECTION [Expressions: ") +
	         MULTIPLE_ROWS_CHECK +
	         "]\n"
	         "    AGGREGATE [Expressions: \"first\"(#[.0]), count_star()]\n"
	         "      PROJECTION [Expressions: 42]\n"
	         "        DUMMY_SCAN\n"},
	    {"SELECT a, (SELECT max(c) FROM t2) FROM t1", "INTEGER, DOUBLE",
	     std::string("PROJECTION [Expressions: a, SUBQUERY]\n"
	                 "  CROSS_PRODUCT\n"
	                 "    SEQ_SCAN\n"
	                 "    PROJECTION [Expressions: ") +
	         MULTIPLE_ROWS_CHECK +
	         "]\n"
	         "      AGGREGATE [Expressions: \"first\"(#[.0]), count_star()]\n"
	         "        PROJECTION [Expressions: max(c)]\n"
	         "          AGGREGATE [Expressions: max(c)]\n"
	         "            SEQ_SCAN\n"},
	    // EXISTS counts at most one row and is never NULL; it joins below the WHERE filter
	    {"SELECT a FROM t1 WHERE EXISTS (SELECT 1 FROM t2)", "INTEGER",
	     "PROJECTION [Expressions: a]\n"
	     "  FILTER [Expressions: SUBQUERY]\n"
	     "    CROSS_PRODUCT\n"
	     "      SEQ_SCAN\n"
	     "      PROJECTION [Expressions: (#[.0] = 1)]\n"
	     "        AGGREGATE [Expressions: count_star()]\n"
	     "          LIMIT\n"
	     "            PROJECTION [Expressions: 1]\n"
	     "              SEQ_SCAN\n"},
	    // IN compares in the common type of both sides
	    {"SELECT a FROM t1 WHERE a IN (SELECT a FROM t2)", "INTEGER",
	     "PROJECTION [Expressions: a]\n"
	     "  FILTER [Expressions: SUBQUERY]\n"
	     "    COMPARISON_JOIN [Join Type: MARK; Conditions: (CAST(a AS BIGINT) = #[.0])]\n"
	     "      SEQ_SCAN\n"
	     "      PROJECTION [Expressions: a]\n"
	     "        SEQ_SCAN\n"},
	    // two subqueries of one expression extend the same input, the left one first
	    {"SELECT a FROM t1 WHERE a IN (SELECT a FROM t2) AND EXISTS (SELECT 1)", "INTEGER",
	     "PROJECTION [Expressions: a]\n"
	     "  FILTER [Expressions: SUBQUERY, SUBQUERY]\n"
	     "    CROSS_PRODUCT\n"
	     "      COMPARISON_JOIN [Join Type: MARK; Conditions: (CAST(a AS BIGINT) = #[.0])]\n"
	     "        SEQ_SCAN\n"
	     "        PROJECTION [Expressions: a]\n"
	     "          SEQ_SCAN\n"
	     "      PROJECTION [Expressions: (#[.0] = 1)]\n"
	     "        AGGREGATE [Expressions: count_star()]\n"
	     "          LIMIT\n"
	     "            PROJECTION [Expressions: 1]\n"
	     "              DUMMY_SCAN\n"},
	    // a LIMIT subquery is an extra select-list column, pruned after the limit
	    {"SELECT a FROM t1 LIMIT (SELECT 2)", "INTEGER",
	     std::string("PROJECTION [Expressions: #[.0]]\n"
	                 "  LIMIT\n"
	                 "    PROJECTION [Expressions: a, SUBQUERY]\n"
	                 "      CROSS_PRODUCT\n"
	                 "        SEQ_SCAN\n"
	                 "        PROJECTION [Expressions: ") +
	         MULTIPLE_ROWS_CHECK +
	         "]\n"
	         "          AGGREGATE [Expressions: \"first\"(#[.0]), count_star()]\n"
	         "            PROJECTION [Expressions: 2]\n"
	         "              DUMMY_SCAN\n"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		auto planned = Plan(entry.sql);
		EXPECT_EQ(planned.types, entry.types);
		EXPECT_EQ(WithoutTableIndexes(planned.plan), entry.plan);
	}
}

TEST_F(SubqueryPlanningTest, WithoutTheMultipleRowCheckAScalarSubqueryIsOnlyItsFirstValue) {
	Context().config.set_variables["scalar_subquery_error_on_multiple_rows"] = Value::BOOLEAN(false);
	auto planned = Plan("SELECT (SELECT a FROM t1)");
	EXPECT_EQ(WithoutTableIndexes(planned.plan), "PROJECTION [Expressions: SUBQUERY]\n"
	                                             "  AGGREGATE [Expressions: \"first\"(#[.0])]\n"
	                                             "    PROJECTION [Expressions: a]\n"
	                                             "      SEQ_SCAN\n");
}

TEST_F(SubqueryPlanningTest, CorrelatedSubqueriesAndLateralJoinsBecomeDependentJoins) {
	struct Case {
		const char *sql;
		const char *plan;
	};
	const Case cases[] = {
	    {"SELECT a, (SELECT max(c) FROM t2 WHERE t2.a = t1.a) FROM t1",
	     "PROJECTION [Expressions: a, SUBQUERY]\n"
	     "  DEPENDENT_JOIN [Join Type: SINGLE]\n"
	     "    SEQ_SCAN\n"
	     "    PROJECTION [Expressions: max(c)]\n"
	     "      AGGREGATE [Expressions: max(c)]\n"
	     "        FILTER [Expressions: (a = CAST(a AS BIGINT))]\n"
	     "          SEQ_SCAN\n"},
	    {"SELECT a FROM t1 WHERE EXISTS (SELECT 1 FROM t2 WHERE t2.a = t1.a)",
	     "PROJECTION [Expressions: a]\n"
	     "  FILTER [Expressions: SUBQUERY]\n"
	     "    DEPENDENT_JOIN [Join Type: MARK]\n"
	     "      SEQ_SCAN\n"
	     "      PROJECTION [Expressions: 1]\n"
	     "        FILTER [Expressions: (a = CAST(a AS BIGINT))]\n"
	     "          SEQ_SCAN\n"},
	    {"SELECT a FROM t1 WHERE a IN (SELECT a FROM t2 WHERE t2.c = t1.a)",
	     "PROJECTION [Expressions: a]\n"
	     "  FILTER [Expressions: SUBQUERY]\n"
	     "    DEPENDENT_JOIN [Join Type: MARK]\n"
	     "      SEQ_SCAN\n"
	     "      PROJECTION [Expressions: a]\n"
	     "        FILTER [Expressions: (c = CAST(a AS DOUBLE))]\n"
	     "          SEQ_SCAN\n"},
	    {"SELECT * FROM t1, LATERAL (SELECT t1.a + 1 AS y) l",
	     "PROJECTION [Expressions: a, b, y]\n"
	     "  DEPENDENT_JOIN [Join Type: INNER]\n"
	     "    SEQ_SCAN\n"
	     "    PROJECTION [Expressions: y]\n"
	     "      DUMMY_SCAN\n"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		EXPECT_EQ(Bind(entry.sql).plan, entry.plan);
		// decorrelation is the planner's next phase, and it is not there yet
		EXPECT_EQ(PlanError<NotImplementedException>(entry.sql), "Decorrelating subqueries is not implemented yet");
	}

	auto scalar = BindStatement("SELECT (SELECT max(c) FROM t2 WHERE t2.a = t1.a AND t2.c = t1.a) FROM t1");
	auto &join = *FindDependentJoin(*scalar.plan);
	EXPECT_EQ(join.subquery_type, SubqueryType::SCALAR);
	EXPECT_FALSE(join.any_join);
	EXPECT_TRUE(join.perform_delim);
	// one correlated column (t1.a, referenced twice), one key and mark type for it
	ASSERT_EQ(join.correlated_columns.size(), 1u);
	EXPECT_EQ(join.correlated_columns[0].name, "a");
	EXPECT_EQ(join.duplicate_eliminated_columns.size(), 1u);
	EXPECT_EQ(join.mark_types, vector<LogicalType> {LogicalType::INTEGER});

	auto any = BindStatement("SELECT a FROM t1 WHERE a IN (SELECT a FROM t2 WHERE t2.c = t1.a)");
	auto &any_join = *FindDependentJoin(*any.plan);
	EXPECT_EQ(any_join.subquery_type, SubqueryType::ANY);
	EXPECT_TRUE(any_join.any_join);
	EXPECT_EQ(any_join.comparison_type, ExpressionType::COMPARE_EQUAL);
	ASSERT_EQ(any_join.expression_children.size(), 1u);
	EXPECT_EQ(any_join.child_targets, vector<LogicalType> {LogicalType::BIGINT});

	auto lateral = BindStatement("SELECT * FROM t1 LEFT JOIN LATERAL (SELECT t1.a + 1 AS y) l ON l.y > t1.a");
	auto &lateral_join = *FindDependentJoin(*lateral.plan);
	EXPECT_TRUE(lateral_join.is_lateral_join);
	EXPECT_TRUE(lateral_join.propagate_null_values);
	EXPECT_EQ(lateral_join.subquery_type, SubqueryType::INVALID);
	EXPECT_EQ(lateral_join.conditions.size(), 1u);

	EXPECT_EQ(PlanError<BinderException>("SELECT * FROM t1 JOIN LATERAL (SELECT t1.a AS y) l ON y IN (SELECT 1)"),
	          "Subqueries are not supported in LATERAL join conditions");
}

TEST_F(SubqueryPlanningTest, ListColumnsAreIdentifiedByARowNumberInsteadOfDuplicateElimination) {
	struct TypeCase {
		LogicalType type;
		bool eliminate;
	};
	const TypeCase types[] = {
	    {LogicalType::INTEGER, true},
	    {LogicalType::VARCHAR, true},
	    {LogicalType::LIST(LogicalType::INTEGER), false},
	    {LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER), false},
	    {LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"y", LogicalType::VARCHAR}}), true},
	    {LogicalType::STRUCT({{"x", LogicalType::STRUCT({{"z", LogicalType::LIST(LogicalType::DATE)}})}}), false},
	    {LogicalType::ARRAY(LogicalType::INTEGER, 3), true},
	};
	for (auto &entry : types) {
		SCOPED_TRACE(entry.type.ToString());
		EXPECT_EQ(PerformDelimOnType(entry.type), entry.eliminate);
	}

	const char *query = "SELECT (SELECT 1 WHERE t3.l IS NOT NULL AND t3.i > 0) FROM t3";
	auto bound = BindStatement(query);
	auto &join = *FindDependentJoin(*bound.plan);
	EXPECT_FALSE(join.perform_delim);
	ASSERT_EQ(join.correlated_columns.size(), 3u);
	EXPECT_EQ(join.correlated_columns[0].name, "delim_index");
	EXPECT_EQ(join.correlated_columns[0].type, LogicalType::BIGINT);
	EXPECT_EQ(join.correlated_columns.delim_position, 0u);
	EXPECT_EQ(join.duplicate_eliminated_columns.size(), 3u);
	EXPECT_EQ(join.mark_types.size(), 3u);

	// without the optimizer the columns themselves are the keys, whatever their types
	ClientConfig::GetConfig(Context()).enable_optimizer = false;
	auto unoptimized = BindStatement(query);
	auto &plain_join = *FindDependentJoin(*unoptimized.plan);
	EXPECT_TRUE(plain_join.perform_delim);
	EXPECT_EQ(plain_join.correlated_columns.size(), 2u);
}

TEST_F(SubqueryPlanningTest, EverySubqueryCountsAgainstTheDepthLimit) {
	ClientConfig::GetConfig(Context()).max_expression_depth = 4;
	EXPECT_EQ(PlanError<BinderException>(
	              "SELECT (SELECT 1), (SELECT 2), (SELECT 3), (SELECT 4), (SELECT 5), (SELECT 6) FROM t1"),
	          "Max expression depth limit of 4 exceeded. Use \"SET max_expression_depth TO x\" to increase the "
	          "maximum expression depth.");
}

} // namespace vellum
