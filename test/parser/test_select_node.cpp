#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/query_node/recursive_cte_node.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vellum {
namespace {

unique_ptr<ParsedExpression> Column(const std::string &name, const std::string &alias = std::string()) {
	auto result = make_uniq<ColumnRefExpression>(name);
	result->alias = alias;
	return std::move(result);
}

unique_ptr<ParsedExpression> Constant(int32_t value) {
	return make_uniq<ConstantExpression>(Value::INTEGER(value));
}

unique_ptr<TableRef> Table(const std::string &name) {
	auto result = make_uniq<BaseTableRef>();
	result->table_name = name;
	return std::move(result);
}

unique_ptr<SelectNode> Select(unique_ptr<ParsedExpression> entry, unique_ptr<TableRef> from = nullptr) {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(std::move(entry));
	node->from_table = std::move(from);
	return node;
}

unique_ptr<OrderModifier> OrderBy(const std::string &name, OrderType type = OrderType::ORDER_DEFAULT,
                                  OrderByNullType nulls = OrderByNullType::ORDER_DEFAULT) {
	auto result = make_uniq<OrderModifier>();
	result->orders.emplace_back(type, nulls, Column(name));
	return result;
}

unique_ptr<LimitModifier> Limit(unique_ptr<ParsedExpression> limit, unique_ptr<ParsedExpression> offset = nullptr) {
	auto result = make_uniq<LimitModifier>();
	result->limit = std::move(limit);
	result->offset = std::move(offset);
	return result;
}

unique_ptr<CommonTableExpressionInfo> CTE(unique_ptr<QueryNode> query, vector<std::string> aliases = {},
                                          CTEMaterialize materialized = CTEMaterialize::CTE_MATERIALIZE_DEFAULT) {
	auto info = make_uniq<CommonTableExpressionInfo>();
	info->query = make_uniq<SelectStatement>(std::move(query));
	info->aliases = std::move(aliases);
	info->materialized = materialized;
	return info;
}

//! SELECT x, y FROM t GROUP BY over the given sets of x (0) and y (1).
unique_ptr<SelectNode> Grouped(vector<GroupingSet> sets) {
	auto node = Select(Column("x"), Table("t"));
	node->group_by.group_expressions.push_back(Column("x"));
	node->group_by.group_expressions.push_back(Column("y"));
	node->group_by.group_sets = std::move(sets);
	return node;
}

TEST(SelectNode, PrintsEveryClauseInItsPlace) {
	struct Case {
		unique_ptr<QueryNode> node;
		const char *text;
	};
	vector<Case> cases;
	cases.push_back({Select(Constant(42)), "SELECT 42"});
	cases.push_back({Select(Constant(42), make_uniq<EmptyTableRef>()), "SELECT 42"});
	{
		auto node = Select(Column("a", "total"), Table("t"));
		node->select_list.push_back(Column("b"));
		node->where_clause = Column("w");
		cases.push_back({std::move(node), "SELECT a AS total, b FROM t WHERE w"});
	}
	{
		auto node = Select(Column("a", "my total"));
		node->select_list.push_back(Column("b", "from"));
		node->select_list.push_back(Column("c", "Total"));
		node->select_list.push_back(Column("d", "1st"));
		node->select_list.push_back(Column("e", "say \"hi\""));
		cases.push_back({std::move(node),
		                 "SELECT a AS \"my total\", b AS \"from\", c AS Total, d AS \"1st\", e AS \"say \"\"hi\"\"\""});
	}
	cases.push_back({make_uniq<SelectNode>(), "SELECT "});
	cases.push_back({Grouped({{0, 1}}), "SELECT x FROM t GROUP BY x, y"});
	cases.push_back({Grouped({{1}}), "SELECT x FROM t GROUP BY y"});
	cases.push_back({Grouped({{}}), "SELECT x FROM t GROUP BY ()"});
	cases.push_back({Grouped({{0, 1}, {0}, {}}), "SELECT x FROM t GROUP BY GROUPING SETS ((x, y),(x),())"});
	{
		auto node = Select(Column("x"), Table("t"));
		node->aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
		cases.push_back({std::move(node), "SELECT x FROM t GROUP BY ALL"});
	}
	{
		auto node = Grouped({{0}});
		node->aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
		cases.push_back({std::move(node), "SELECT x FROM t GROUP BY x"});
	}
	{
		auto node = Select(Column("x"), Table("t"));
		node->aggregate_handling = AggregateHandling::NO_AGGREGATES_ALLOWED;
		cases.push_back({std::move(node), "SELECT x FROM t"});
	}
	{
		auto node = Grouped({{0}});
		node->having = make_uniq<ComparisonExpression>(ExpressionType::COMPARE_GREATERTHAN, Column("x"), Constant(1));
		node->qualify = Column("q");
		cases.push_back({std::move(node), "SELECT x FROM t GROUP BY x HAVING (x > 1) QUALIFY q"});
	}
	{
		auto node = Select(Column("x"), Table("t"));
		node->sample = make_uniq<SampleOptions>(42);
		node->sample->sample_size = Value::DOUBLE(10);
		node->sample->is_percentage = true;
		node->sample->method = SampleMethod::BERNOULLI_SAMPLE;
		cases.push_back({std::move(node), "SELECT x FROM t USING SAMPLE 10.0% (Bernoulli, 42)"});
	}
	{
		auto node = Select(Column("x"), Table("t"));
		node->sample = make_uniq<SampleOptions>();
		node->sample->sample_size = Value::BIGINT(5);
		cases.push_back({std::move(node), "SELECT x FROM t USING SAMPLE 5 (INVALID)"});
	}
	{
		auto node = Select(Column("a"), Table("t"));
		auto distinct = make_uniq<DistinctModifier>();
		distinct->distinct_on_targets.push_back(Column("x"));
		node->modifiers.push_back(OrderBy("a", OrderType::DESCENDING, OrderByNullType::NULLS_FIRST));
		node->modifiers.push_back(std::move(distinct));
		node->modifiers.push_back(Limit(Constant(10), Constant(5)));
		cases.push_back(
		    {std::move(node), "SELECT DISTINCT ON (x) a FROM t ORDER BY a DESC NULLS FIRST LIMIT 10 OFFSET 5"});
	}
	{
		auto node = Select(Column("a"), Table("t"));
		node->modifiers.push_back(make_uniq<DistinctModifier>());
		node->modifiers.push_back(make_uniq<DistinctModifier>());
		cases.push_back({std::move(node), "SELECT DISTINCT DISTINCT a FROM t"});
	}
	{
		auto node = Select(Column("a"), Table("t"));
		auto percent = make_uniq<LimitPercentModifier>();
		percent->limit = Constant(50);
		percent->offset = Constant(2);
		node->modifiers.push_back(std::move(percent));
		node->modifiers.push_back(Limit(nullptr, Constant(3)));
		cases.push_back({std::move(node), "SELECT a FROM t LIMIT (50) % OFFSET 2 OFFSET 3"});
	}
	{
		auto node = Select(Column("a"), Table("c"));
		node->cte_map.map["c"] = CTE(Select(Constant(1)), {"a"});
		node->cte_map.map["Select"] = CTE(Select(Constant(2)), {}, CTEMaterialize::CTE_MATERIALIZE_ALWAYS);
		node->cte_map.map["n"] = CTE(Select(Constant(3)), {}, CTEMaterialize::CTE_MATERIALIZE_NEVER);
		cases.push_back({std::move(node), "WITH c (a) AS (SELECT 1), \"Select\" AS MATERIALIZED (SELECT 2), n AS NOT "
		                                  "MATERIALIZED (SELECT 3)SELECT a FROM c"});
	}
	{
		auto node = Select(Column("a"), Table("r"));
		auto recursive = make_uniq<RecursiveCTENode>();
		recursive->left = Select(Constant(1));
		recursive->right = Select(Constant(2));
		recursive->union_all = true;
		auto info = CTE(std::move(recursive));
		info->key_targets.push_back(Column("k"));
		node->cte_map.map["r"] = std::move(info);
		cases.push_back({std::move(node),
		                 "WITH RECURSIVE r USING KEY (k)  AS ((SELECT 1) UNION  ALL (SELECT 2))SELECT a "
		                 "FROM r"});
	}
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(test_case.node->ToString(), test_case.text);
		auto copy = test_case.node->Copy();
		EXPECT_NE(copy.get(), test_case.node.get());
		EXPECT_TRUE(copy->Equals(test_case.node.get()));
		EXPECT_TRUE(test_case.node->Equals(copy.get()));
		EXPECT_EQ(copy->ToString(), test_case.text);
	}
}

TEST(SelectNode, EqualityIgnoresOnlyWhatItShould) {
	auto make = []() {
		auto node = Grouped({{0, 1}, {0}});
		node->where_clause = Column("w");
		node->having = Column("h");
		node->qualify = Column("q");
		node->modifiers.push_back(OrderBy("x"));
		node->cte_map.map["c"] = CTE(Select(Constant(1)), {"a"});
		return node;
	};
	auto base = make();
	EXPECT_TRUE(base->Equals(base.get()));
	EXPECT_FALSE(base->Equals(nullptr));

	auto same = make();
	same->aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
	same->select_list[0]->alias = "renamed";
	same->cte_map.map["C"]->materialized = CTEMaterialize::CTE_MATERIALIZE_ALWAYS;
	EXPECT_TRUE(base->Equals(same.get()));

	struct Case {
		const char *name;
		std::function<void(SelectNode &)> change;
	};
	const Case cases[] = {
	    {"select list", [](SelectNode &node) { node.select_list.push_back(Column("y")); }},
	    {"from", [](SelectNode &node) { node.from_table = Table("u"); }},
	    {"no from", [](SelectNode &node) { node.from_table.reset(); }},
	    {"where", [](SelectNode &node) { node.where_clause = Column("v"); }},
	    {"no where", [](SelectNode &node) { node.where_clause.reset(); }},
	    {"group expressions", [](SelectNode &node) { node.group_by.group_expressions.push_back(Column("z")); }},
	    {"set order", [](SelectNode &node) { std::swap(node.group_by.group_sets[0], node.group_by.group_sets[1]); }},
	    {"set content", [](SelectNode &node) { node.group_by.group_sets[1] = {1}; }},
	    {"having", [](SelectNode &node) { node.having.reset(); }},
	    {"qualify", [](SelectNode &node) { node.qualify = Column("r"); }},
	    {"seeded sample", [](SelectNode &node) { node.sample = make_uniq<SampleOptions>(1); }},
	    {"modifier", [](SelectNode &node) { node.modifiers.push_back(make_uniq<DistinctModifier>()); }},
	    {"order direction", [](SelectNode &node) { node.modifiers[0] = OrderBy("x", OrderType::DESCENDING); }},
	    {"cte aliases", [](SelectNode &node) { node.cte_map.map["c"]->aliases = {"b"}; }},
	    {"cte query", [](SelectNode &node) { node.cte_map.map["c"]->query->node = Select(Constant(2)); }},
	    {"cte name",
	     [](SelectNode &node) {
		     auto info = CTE(Select(Constant(1)), {"a"});
		     node.cte_map = CommonTableExpressionMap();
		     node.cte_map.map["d"] = std::move(info);
	     }},
	    {"cte key targets", [](SelectNode &node) { node.cte_map.map["c"]->key_targets.push_back(Column("k")); }},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto changed = make();
		test_case.change(*changed);
		EXPECT_FALSE(base->Equals(changed.get()));
		EXPECT_FALSE(changed->Equals(base.get()));
	}

	// NULL placement of the ORDER BY modifier is not compared.
	auto nulls_first = make();
	nulls_first->modifiers[0] = OrderBy("x", OrderType::ORDER_DEFAULT, OrderByNullType::NULLS_FIRST);
	EXPECT_TRUE(base->Equals(nulls_first.get()));
}

TEST(SelectNode, CopyIsDeep) {
	auto node = Grouped({{0}});
	node->where_clause = Column("w");
	node->sample = make_uniq<SampleOptions>(3);
	node->modifiers.push_back(Limit(Constant(1)));
	node->cte_map.map["c"] = CTE(Select(Constant(1)));
	node->aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
	auto copy_ref = node->Copy();
	auto &copy = copy_ref->Cast<SelectNode>();
	EXPECT_NE(copy.from_table.get(), node->from_table.get());
	EXPECT_NE(copy.where_clause.get(), node->where_clause.get());
	EXPECT_NE(copy.sample.get(), node->sample.get());
	EXPECT_EQ(copy.sample->GetSeed(), 3);
	EXPECT_NE(copy.modifiers[0].get(), node->modifiers[0].get());
	EXPECT_NE(copy.cte_map.map["c"].get(), node->cte_map.map["c"].get());
	EXPECT_EQ(copy.aggregate_handling, AggregateHandling::FORCE_AGGREGATES);
	EXPECT_EQ(copy.group_by.group_sets, node->group_by.group_sets);
	EXPECT_EQ(&copy.GetSelectList(), &copy.select_list);
}

TEST(SelectNode, BrokenNodesRaiseInternalErrors) {
	const std::string null_message = "Attempted to dereference unique_ptr that is NULL!";
	auto null_entry = Select(nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { null_entry->ToString(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { null_entry->Copy(); }), null_message);
	auto good = Select(Constant(1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { null_entry->Equals(good.get()); }), null_message);

	auto out_of_range = Grouped({{0, 5}});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { out_of_range->ToString(); }),
	          "Attempted to access index 5 within vector of size 2");

	auto null_modifier = Select(Constant(1));
	null_modifier->modifiers.push_back(nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { null_modifier->ToString(); }), null_message);

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { good->Cast<RecursiveCTENode>(); }),
	          "Failed to cast query node to type - query node type mismatch");
}

//! A statement of another kind, to compare and cast against.
class OtherStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::INSERT_STATEMENT;

	OtherStatement() : SQLStatement(TYPE) {}

	std::string ToString() const override { return "INSERT"; }
	unique_ptr<SQLStatement> Copy() const override { return make_uniq<OtherStatement>(); }
};

TEST(SelectStatement, ComparesAndCopiesItsNodeOnly) {
	SelectStatement statement(Select(Column("x"), Table("t")));
	statement.statement_location = 4;
	statement.statement_length = 17;
	statement.query_text = "SELECT x FROM t";
	statement.named_param_map["Name"] = 2;
	EXPECT_EQ(statement.ToString(), "SELECT x FROM t");

	auto copy_ref = statement.Copy();
	auto &copy = copy_ref->Cast<SelectStatement>();
	EXPECT_EQ(copy.type, StatementType::SELECT_STATEMENT);
	EXPECT_EQ(copy.statement_location, 4u);
	EXPECT_EQ(copy.statement_length, 17u);
	EXPECT_EQ(copy.query_text, "SELECT x FROM t");
	EXPECT_EQ(copy.named_param_map.at("name"), 2u);
	EXPECT_NE(copy.node.get(), statement.node.get());
	EXPECT_TRUE(copy.Equals(statement));

	SelectStatement elsewhere(Select(Column("X"), Table("t")));
	elsewhere.query_text = "select X from t";
	EXPECT_TRUE(statement.Equals(elsewhere));
	SelectStatement other(Select(Column("y"), Table("t")));
	EXPECT_FALSE(statement.Equals(other));
	SelectStatement empty;
	EXPECT_FALSE(statement.Equals(empty));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.Equals(statement); }),
	          "Attempted to dereference unique_ptr that is NULL!");

	OtherStatement insert;
	EXPECT_FALSE(statement.Equals(insert));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { statement.Cast<OtherStatement>(); }),
	          "Failed to cast statement to type - statement type mismatch");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { insert.Cast<SelectStatement>(); }),
	          "Failed to cast statement to type - statement type mismatch");
}

TEST(SelectNode, WholeQueriesPrint) {
	// SELECT o.id, count(*) FROM orders AS o LEFT JOIN (SELECT 1) AS s(v) ON (o.id = s.v)
	auto join = make_uniq<JoinRef>(JoinRefType::REGULAR);
	auto orders = make_uniq<BaseTableRef>();
	orders->table_name = "orders";
	orders->alias = "o";
	join->left = std::move(orders);
	auto subquery = make_uniq<SubqueryRef>(make_uniq<SelectStatement>(Select(Constant(1))), "s");
	subquery->column_name_alias = {"v"};
	join->right = std::move(subquery);
	join->join_type = JoinType::LEFT;
	join->condition = make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL,
	                                                  make_uniq<ColumnRefExpression>(vector<std::string>{"o", "id"}),
	                                                  make_uniq<ColumnRefExpression>(vector<std::string>{"s", "v"}));
	auto node = Select(make_uniq<ColumnRefExpression>(vector<std::string>{"o", "id"}), std::move(join));
	node->select_list.push_back(
	    make_uniq<FunctionExpression>("count", vector<unique_ptr<ParsedExpression>>(), nullptr));
	node->group_by.group_expressions.push_back(make_uniq<ColumnRefExpression>(vector<std::string>{"o", "id"}));
	node->group_by.group_sets.push_back({0});
	node->modifiers.push_back(OrderBy("id"));
	EXPECT_EQ(node->ToString(), "SELECT o.id, count() FROM orders AS o LEFT JOIN (SELECT 1) AS s(v) ON ((o.id = s.v)) "
	                            "GROUP BY o.id ORDER BY id");
	EXPECT_TRUE(node->Copy()->Equals(node.get()));
}

} // namespace
} // namespace vellum
