// SELECT blocks through the planner: result names and types, the operators of each clause in
// their order, the result modifiers above the projection and the SELECT-level errors.

#include "select_planning_helpers.hpp"

#include "vellum/common/enums/optimizer_type.hpp"
#include "vellum/main/config.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"

namespace vellum {

using namespace select_planning;

namespace {

struct PlanCase {
	const char *sql;
	vector<std::string> names;
	const char *types;
	const char *plan;
};

void CheckPlans(SelectPlanningTest &test, const vector<PlanCase> &cases,
                const std::function<PlannedQuery(const std::string &)> &plan) {
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		auto planned = plan(entry.sql);
		EXPECT_EQ(planned.names, entry.names);
		EXPECT_EQ(planned.types, entry.types);
		EXPECT_EQ(planned.plan, entry.plan);
	}
}

const vector<PlanCase> &SelectBlockCases() {
	static const vector<PlanCase> cases = {
	    // constants without FROM: one row of a dummy scan; a NULL column becomes INTEGER
	    {"SELECT 1, 'x' AS b, NULL", {"1", "b", "NULL"}, "INTEGER, VARCHAR, INTEGER",
	     "PROJECTION [Expressions: 1, b, CAST(NULL AS INTEGER)]\n"
	     "  DUMMY_SCAN\n"},
	    {"SELECT * FROM (VALUES (1, 'x'), (2, NULL)) v(a, b)", {"a", "b"}, "INTEGER, VARCHAR",
	     "PROJECTION [Expressions: a, b]\n"
	     "  PROJECTION [Expressions: col0, col1]\n"
	     "    EXPRESSION_GET\n"
	     "      DUMMY_SCAN\n"},
	    {"SELECT a + 1 AS x, b FROM t1 WHERE a > 2", {"x", "b"}, "INTEGER, VARCHAR",
	     "PROJECTION [Expressions: x, b]\n"
	     "  FILTER [Expressions: (a > CAST(2 AS INTEGER))]\n"
	     "    SEQ_SCAN\n"},
	    // an ORDER BY column outside the select list is projected, used and pruned again
	    {"SELECT a FROM t1 ORDER BY b DESC LIMIT 3 OFFSET 1", {"a"}, "INTEGER",
	     "PROJECTION [Expressions: #[1.0]]\n"
	     "  LIMIT\n"
	     "    ORDER_BY [__order_by__: #[1.1]]\n"
	     "      PROJECTION [Expressions: a, b]\n"
	     "        SEQ_SCAN\n"},
	    {"SELECT a FROM t1 ORDER BY ALL", {"a"}, "INTEGER",
	     "ORDER_BY [__order_by__: a]\n"
	     "  PROJECTION [Expressions: a]\n"
	     "    SEQ_SCAN\n"},
	    {"SELECT DISTINCT b FROM t1", {"b"}, "VARCHAR",
	     "DISTINCT [Distinct Targets: b]\n"
	     "  PROJECTION [Expressions: b]\n"
	     "    SEQ_SCAN\n"},
	    // DISTINCT ON before ORDER BY: the order operator sits above the distinct operator
	    {"SELECT DISTINCT ON (b) a, b FROM t1 ORDER BY b, a", {"a", "b"}, "INTEGER, VARCHAR",
	     "ORDER_BY [__order_by__: memdb.main.t1.b, memdb.main.t1.a]\n"
	     "  DISTINCT [Distinct Targets: memdb.main.t1.b]\n"
	     "    PROJECTION [Expressions: a, b]\n"
	     "      SEQ_SCAN\n"},
	    // HAVING aggregates join the aggregate list; equal aggregates are computed once
	    {"SELECT b, count(*), max(a) FROM t1 GROUP BY b HAVING min(a) > 0 AND max(a) < 9",
	     {"b", "count_star()", "max(a)"}, "VARCHAR, BIGINT, INTEGER",
	     "PROJECTION [Expressions: b, count_star(), max(a)]\n"
	     "  FILTER [Expressions: (min(a) > CAST(0 AS INTEGER)), (max(a) < CAST(9 AS INTEGER))]\n"
	     "    AGGREGATE [Groups: b; Expressions: min(a), max(a), count_star()]\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT b, count(a) FROM t1 GROUP BY ALL", {"b", "count(a)"}, "VARCHAR, BIGINT",
	     "PROJECTION [Expressions: b, count(a)]\n"
	     "  AGGREGATE [Groups: b; Expressions: count(a)]\n"
	     "    SEQ_SCAN\n"},
	    {"SELECT a, b, count(*) FROM t1 GROUP BY GROUPING SETS ((a), (b), ())", {"a", "b", "count_star()"},
	     "INTEGER, VARCHAR, BIGINT",
	     "PROJECTION [Expressions: a, b, count_star()]\n"
	     "  AGGREGATE [Groups: a, b; Expressions: count_star()]\n"
	     "    SEQ_SCAN\n"},
	    // grouping sets with nothing to group or aggregate: one row replaces FROM and WHERE
	    {"SELECT 1 FROM t1 WHERE a > 0 GROUP BY ()", {"1"}, "INTEGER",
	     "PROJECTION [Expressions: 1]\n"
	     "  DUMMY_SCAN\n"},
	    // HAVING alone still aggregates, into one group
	    {"SELECT 1 FROM t1 HAVING count(*) > 1", {"1"}, "INTEGER",
	     "PROJECTION [Expressions: 1]\n"
	     "  FILTER [Expressions: (count_star() > CAST(1 AS BIGINT))]\n"
	     "    AGGREGATE [Expressions: count_star()]\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT x FROM (SELECT a AS x FROM t1) sq WHERE x < 4", {"x"}, "INTEGER",
	     "PROJECTION [Expressions: x]\n"
	     "  FILTER [Expressions: (x < CAST(4 AS INTEGER))]\n"
	     "    PROJECTION [Expressions: x]\n"
	     "      SEQ_SCAN\n"},
	    {"SELECT t1.a, t2.c FROM t1 JOIN t2 ON t1.a = t2.a", {"a", "c"}, "INTEGER, DOUBLE",
	     "PROJECTION [Expressions: a, c]\n"
	     "  COMPARISON_JOIN [Join Type: INNER; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "    SEQ_SCAN\n"
	     "    SEQ_SCAN\n"},
	    {"SELECT * FROM t1, t2", {"a", "b", "a", "c"}, "INTEGER, VARCHAR, BIGINT, DOUBLE",
	     "PROJECTION [Expressions: a, b, a, c]\n"
	     "  CROSS_PRODUCT\n"
	     "    SEQ_SCAN\n"
	     "    SEQ_SCAN\n"},
	    {"SELECT * FROM t1 LEFT JOIN t2 USING (a)", {"a", "b", "c"}, "INTEGER, VARCHAR, DOUBLE",
	     "PROJECTION [Expressions: a, b, c]\n"
	     "  COMPARISON_JOIN [Join Type: LEFT; Conditions: (CAST(a AS BIGINT) = a)]\n"
	     "    SEQ_SCAN\n"
	     "    SEQ_SCAN\n"},
	};
	return cases;
}

} // namespace

TEST_F(SelectPlanningTest, SelectBlocksPlanEachClauseInItsPlace) {
	CheckPlans(*this, SelectBlockCases(), [&](const std::string &sql) { return Plan(sql); });
}

TEST_F(SelectPlanningTest, OptimizerKeepsTheResultOfEveryPlan) {
	// the rewriting passes keep these plans; every plan passes the whole pass list (filter
	// pushdown, join ordering and statistics propagation move filters, and their plans are
	// tested with the optimizer)
	auto &config = DBConfig::GetConfig(Context());
	config.options.disabled_optimizers = {OptimizerType::FILTER_PUSHDOWN, OptimizerType::JOIN_ORDER,
	                                      OptimizerType::STATISTICS_PROPAGATION};
	CheckPlans(*this, SelectBlockCases(), [&](const std::string &sql) { return Plan(sql, true); });
	// switching every pass off changes nothing either
	for (uint32_t type = 1; type <= static_cast<uint32_t>(OptimizerType::CTE_INLINING); type++) {
		config.options.disabled_optimizers.insert(static_cast<OptimizerType>(type));
	}
	CheckPlans(*this, SelectBlockCases(), [&](const std::string &sql) { return Plan(sql, true); });
}

namespace {

//! The first operator of the type, depth first.
LogicalOperator &Find(LogicalOperator &op, LogicalOperatorType type) {
	if (op.type == type) {
		return op;
	}
	for (auto &child : op.children) {
		try {
			return Find(*child, type);
		} catch (std::out_of_range &) {
		}
	}
	throw std::out_of_range("operator not in plan");
}

} // namespace

TEST_F(SelectPlanningTest, ModifiersResolveTheirDefaultsAndConstants) {
	Context().config.set_variables["default_null_order"] = Value("NULLS_FIRST_ON_ASC_LAST_ON_DESC");
	auto ordered = BindStatement("SELECT a, b FROM t1 ORDER BY a DESC, b, a NULLS LAST");
	auto &order = Find(*ordered.plan, LogicalOperatorType::LOGICAL_ORDER_BY).Cast<LogicalOrder>();
	ASSERT_EQ(order.orders.size(), 3u);
	EXPECT_EQ(order.orders[0].type, OrderType::DESCENDING);
	EXPECT_EQ(order.orders[0].null_order, OrderByNullType::NULLS_LAST);
	EXPECT_EQ(order.orders[1].type, OrderType::ASCENDING);
	EXPECT_EQ(order.orders[1].null_order, OrderByNullType::NULLS_FIRST);
	EXPECT_EQ(order.orders[2].null_order, OrderByNullType::NULLS_LAST);

	// ORDER BY ALL DESC: every result column, descending, under its result name
	auto all = BindStatement("SELECT a AS x, b FROM t1 ORDER BY ALL DESC");
	auto &all_order = Find(*all.plan, LogicalOperatorType::LOGICAL_ORDER_BY).Cast<LogicalOrder>();
	ASSERT_EQ(all_order.orders.size(), 2u);
	EXPECT_EQ(all_order.orders[0].expression->alias, "x");
	EXPECT_EQ(all_order.orders[1].type, OrderType::DESCENDING);

	// a plain DISTINCT is DISTINCT ON every result column
	auto distinct = BindStatement("SELECT DISTINCT a, b FROM t1");
	auto &distinct_op = Find(*distinct.plan, LogicalOperatorType::LOGICAL_DISTINCT).Cast<LogicalDistinct>();
	EXPECT_EQ(distinct_op.distinct_type, DistinctType::DISTINCT);
	EXPECT_EQ(distinct_op.distinct_targets.size(), 2u);

	struct LimitCase {
		const char *sql;
		LimitNodeType limit_type;
		LimitNodeType offset_type;
	};
	const LimitCase limits[] = {
	    {"SELECT a FROM t1 LIMIT NULL OFFSET NULL", LimitNodeType::CONSTANT_VALUE, LimitNodeType::CONSTANT_VALUE},
	    {"SELECT a FROM t1 LIMIT 0", LimitNodeType::CONSTANT_VALUE, LimitNodeType::UNSET},
	    {"SELECT a FROM t1 LIMIT 100%", LimitNodeType::CONSTANT_PERCENTAGE, LimitNodeType::UNSET},
	    {"SELECT a FROM t1 LIMIT (SELECT 5)", LimitNodeType::EXPRESSION_VALUE, LimitNodeType::UNSET},
	    {"SELECT a FROM t1 OFFSET 3", LimitNodeType::UNSET, LimitNodeType::CONSTANT_VALUE},
	};
	for (auto &entry : limits) {
		SCOPED_TRACE(entry.sql);
		auto bound = BindStatement(entry.sql);
		auto &limit = Find(*bound.plan, LogicalOperatorType::LOGICAL_LIMIT).Cast<LogicalLimit>();
		EXPECT_EQ(limit.limit_val.Type(), entry.limit_type);
		EXPECT_EQ(limit.offset_val.Type(), entry.offset_type);
	}
	auto null_limit = BindStatement("SELECT a FROM t1 LIMIT NULL OFFSET NULL");
	auto &no_limit = Find(*null_limit.plan, LogicalOperatorType::LOGICAL_LIMIT).Cast<LogicalLimit>();
	// NULL means no limit and no offset
	EXPECT_EQ(no_limit.limit_val.GetConstantValue(), 9223372036854775807ULL);
	EXPECT_EQ(no_limit.offset_val.GetConstantValue(), 0u);
	auto subquery_limit = BindStatement("SELECT a FROM t1 LIMIT (SELECT 5)");
	auto &expression_limit = Find(*subquery_limit.plan, LogicalOperatorType::LOGICAL_LIMIT).Cast<LogicalLimit>();
	// a reference to the subquery's select-list entry, with the entry's own type
	auto &limit_expression = expression_limit.limit_val.GetValueExpression();
	EXPECT_EQ(limit_expression.type, ExpressionType::BOUND_COLUMN_REF);
	EXPECT_EQ(limit_expression.return_type, LogicalType::INTEGER);
}

TEST_F(SelectPlanningTest, SelectLevelErrorsNameTheirCause) {
	struct ErrorCase {
		const char *sql;
		const char *message;
	};
	const ErrorCase cases[] = {
	    {"SELECT a FROM t1 ORDER BY 5", "ORDER term out of range - should be between 1 and 1"},
	    {"SELECT a, b, a FROM t1 ORDER BY 0", "ORDER term out of range - should be between 1 and 3"},
	    {"SELECT a FROM t1 LIMIT -1", "LIMIT/OFFSET cannot be negative"},
	    {"SELECT a FROM t1 OFFSET -2", "LIMIT/OFFSET cannot be negative"},
	    {"SELECT a FROM t1 LIMIT 150%", "Limit percent out of range, should be between 0% and 100%"},
	    {"SELECT b, count(*) FROM t1",
	     "column \"b\" must appear in the GROUP BY clause or must be part of an aggregate function.\n"
	     "Either add it to the GROUP BY list, or use \"ANY_VALUE(b)\" if the exact value of \"b\" is not "
	     "important."},
	    {"SELECT a FROM t1 GROUP BY b",
	     "column \"a\" must appear in the GROUP BY clause or must be part of an aggregate function.\n"
	     "Either add it to the GROUP BY list, or use \"ANY_VALUE(a)\" if the exact value of \"a\" is not "
	     "important."},
	    {"SELECT b FROM t1 GROUP BY ALL ORDER BY a",
	     "column \"a\" must appear in the GROUP BY clause or must be part of an aggregate function.\n"
	     "GROUP BY ALL will only group entries in the SELECT list. Add it to the SELECT list or GROUP BY this "
	     "entry explicitly."},
	    {"SELECT a + count(*) FROM t1 GROUP BY ALL", "Cannot mix aggregates with non-aggregated columns!"},
	    {"SELECT a FROM t1 QUALIFY a > 1",
	     "at least one window function must appear in the SELECT column or QUALIFY clause"},
	    {"SELECT a FROM t1 WHERE count(*) > 1", "WHERE clause cannot contain aggregates!"},
	    {"SELECT *", "* expression without FROM clause!"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		EXPECT_EQ(PlanError(entry.sql), entry.message);
	}
	EXPECT_EQ(PlanError<OutOfRangeException>("SELECT a FROM t1 LIMIT 101%"),
	          "Limit percent out of range, should be between 0% and 100%");
}

} // namespace vellum
