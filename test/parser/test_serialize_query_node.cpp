#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/query_node/cte_node.hpp"
#include "vellum/parser/query_node/recursive_cte_node.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/query_node/set_operation_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

unique_ptr<ParsedExpression> Constant(int32_t value) {
	return make_uniq<ConstantExpression>(Value::INTEGER(value));
}

unique_ptr<SelectNode> Select(int32_t value) {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(Constant(value));
	return node;
}

unique_ptr<SelectStatement> Statement(unique_ptr<QueryNode> node) {
	return make_uniq<SelectStatement>(std::move(node));
}

unique_ptr<CommonTableExpressionInfo> CTE(unique_ptr<QueryNode> query, CTEMaterialize materialized) {
	auto info = make_uniq<CommonTableExpressionInfo>();
	info->query = Statement(std::move(query));
	info->materialized = materialized;
	return info;
}

unique_ptr<QueryNode> RoundTrip(const QueryNode &node, SerializationOptions options = SerializationOptions()) {
	return FromBytes<QueryNode>(ToBytes(node, std::move(options)));
}

//! A constant expression object holding an INTEGER.
Bytes ConstantObject(int32_t value) {
	return Concat({ByteProperty(100, static_cast<uint8_t>(ExpressionClass::CONSTANT)), Field(101), Unsigned(75),
	               Field(200), ToBytes(Value::INTEGER(value)), END});
}

//! The base properties of a query node without modifiers or WITH clause.
Bytes NodeHead(QueryNodeType type) {
	return Concat({ByteProperty(100, static_cast<uint8_t>(type)), Field(102), END});
}

//! The object of a select node listing one constant.
Bytes SelectObject(int32_t value) {
	return Concat({NodeHead(QueryNodeType::SELECT_NODE), Field(200), Unsigned(1), PRESENT, ConstantObject(value),
	               ByteProperty(205, 0), END});
}

TEST(SerializeQueryNode, SelectNodeLayout) {
	auto node = Select(42);
	// Without CTEs "cte_map" is still written, as an empty object.
	EXPECT_EQ(ToBytes(*node), SelectObject(42));
	auto read = RoundTrip(*node);
	EXPECT_EQ(read->type, QueryNodeType::SELECT_NODE);
	EXPECT_TRUE(read->Equals(node.get()));
	EXPECT_EQ(read->ToString(), "SELECT 42");
}

TEST(SerializeQueryNode, FullSelectNodeRoundTrips) {
	auto node = Select(1);
	node->select_list[0]->alias = "one";
	node->where_clause = make_uniq<ColumnRefExpression>("w");
	node->group_by.group_expressions.push_back(make_uniq<ColumnRefExpression>("x"));
	node->group_by.group_expressions.push_back(make_uniq<ColumnRefExpression>("y"));
	node->group_by.group_sets = {{0, 1}, {0}, {}};
	node->aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
	node->having = make_uniq<ColumnRefExpression>("h");
	node->qualify = make_uniq<ColumnRefExpression>("q");
	node->sample = make_uniq<SampleOptions>(42);
	node->sample->sample_size = Value::DOUBLE(10.5);
	node->sample->is_percentage = true;
	node->sample->method = SampleMethod::BERNOULLI_SAMPLE;
	auto distinct = make_uniq<DistinctModifier>();
	distinct->distinct_on_targets.push_back(make_uniq<ColumnRefExpression>("x"));
	node->modifiers.push_back(std::move(distinct));
	auto read = RoundTrip(*node);
	EXPECT_TRUE(read->Equals(node.get()));
	EXPECT_EQ(read->ToString(), node->ToString());
	auto &select = read->Cast<SelectNode>();
	EXPECT_EQ(select.aggregate_handling, AggregateHandling::FORCE_AGGREGATES);
	ASSERT_TRUE(select.sample);
	EXPECT_EQ(select.sample->GetSeed(), 42);
	EXPECT_EQ(select.sample->method, SampleMethod::BERNOULLI_SAMPLE);
	EXPECT_EQ(node->ToString(), "SELECT DISTINCT ON (x) 1 AS one WHERE w GROUP BY GROUPING SETS ((x, y),(x),()) "
	                            "HAVING h QUALIFY q USING SAMPLE 10.5% (Bernoulli, 42)");
}

TEST(SerializeQueryNode, ModifiersKeepTheirOrder) {
	auto node = Select(1);
	auto order = make_uniq<OrderModifier>();
	order->orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST, Constant(1));
	node->modifiers.push_back(std::move(order));
	auto limit = make_uniq<LimitModifier>();
	limit->limit = Constant(10);
	node->modifiers.push_back(std::move(limit));

	auto order_object = Concat({ByteProperty(100, 2), Field(200), Unsigned(1), ByteProperty(100, 3),
	                            ByteProperty(101, 3), Field(102), PRESENT, ConstantObject(1), END, END});
	auto limit_object = Concat({ByteProperty(100, 1), Field(200), PRESENT, ConstantObject(10), END});
	auto bytes = ToBytes(*node);
	auto head = Concat({ByteProperty(100, 1), Field(101), Unsigned(2), PRESENT, order_object, PRESENT, limit_object});
	ASSERT_GE(bytes.size(), head.size());
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);

	auto read = RoundTrip(*node);
	ASSERT_EQ(read->modifiers.size(), 2u);
	EXPECT_EQ(read->modifiers[0]->type, ResultModifierType::ORDER_MODIFIER);
	EXPECT_EQ(read->modifiers[1]->type, ResultModifierType::LIMIT_MODIFIER);
	EXPECT_EQ(read->ToString(), "SELECT 1 ORDER BY 1 DESC NULLS LAST LIMIT 10");
}

TEST(SerializeQueryNode, EveryModifierRoundTrips) {
	auto node = Select(1);
	auto percent = make_uniq<LimitPercentModifier>();
	percent->limit = Constant(5);
	percent->offset = Constant(2);
	node->modifiers.push_back(std::move(percent));
	auto limit = make_uniq<LimitModifier>();
	limit->offset = Constant(3);
	node->modifiers.push_back(std::move(limit));
	// Plain DISTINCT: its empty target list is left out.
	node->modifiers.push_back(make_uniq<DistinctModifier>());
	EXPECT_EQ(ToBytes(DistinctModifier()), Concat({ByteProperty(100, 3), END}));
	auto read = RoundTrip(*node);
	EXPECT_TRUE(read->Equals(node.get()));
	EXPECT_EQ(read->ToString(), "SELECT DISTINCT 1 LIMIT (5) % OFFSET 2 OFFSET 3");
}

TEST(SerializeQueryNode, UnknownKindsAreRefused) {
	for (uint8_t type : {0, 5}) {
		auto bytes = Concat({ByteProperty(100, type), END});
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<ResultModifier>(bytes); }),
		          "Unsupported type for deserialization of ResultModifier!");
	}
	for (uint8_t type : {0, 3, 6}) {
		auto bytes = Concat({NodeHead(static_cast<QueryNodeType>(type)), END});
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<QueryNode>(bytes); }),
		          "Unsupported type for deserialization of QueryNode!");
	}
}

TEST(SerializeQueryNode, ReadingBuildsCTENodesFromTheWithClause) {
	auto node = Select(1);
	node->cte_map.map["a"] = CTE(Select(2), CTEMaterialize::CTE_MATERIALIZE_DEFAULT);
	node->cte_map.map["b"] = CTE(Select(3), CTEMaterialize::CTE_MATERIALIZE_NEVER);
	auto read = RoundTrip(*node);
	ASSERT_EQ(read->type, QueryNodeType::CTE_NODE);
	auto &first = read->Cast<CTENode>();
	EXPECT_EQ(first.cte_name, "a");
	EXPECT_EQ(first.query->ToString(), "SELECT 2");
	ASSERT_EQ(first.child->type, QueryNodeType::CTE_NODE);
	auto &second = first.child->Cast<CTENode>();
	EXPECT_EQ(second.cte_name, "b");
	EXPECT_EQ(second.materialized, CTEMaterialize::CTE_MATERIALIZE_NEVER);
	ASSERT_EQ(second.child->type, QueryNodeType::SELECT_NODE);
	EXPECT_EQ(second.child->cte_map.map.size(), 2u);
	EXPECT_EQ(first.cte_map.map.size(), 2u);
	// The chain prints like the node it ends in.
	EXPECT_EQ(read->ToString(), node->ToString());
	EXPECT_EQ(node->ToString(), "WITH a AS (SELECT 2), b AS NOT MATERIALIZED (SELECT 3)SELECT 1");

	// A chain of non-materialized CTEs is written as the node alone, and reads
	// back as the same chain.
	EXPECT_EQ(ToBytes(*read), ToBytes(*node));
	EXPECT_TRUE(RoundTrip(*read)->Equals(read.get()));
}

TEST(SerializeQueryNode, MaterializedCTEIsWrittenAsItself) {
	auto node = Select(1);
	node->cte_map.map["a"] = CTE(Select(2), CTEMaterialize::CTE_MATERIALIZE_ALWAYS);
	unique_ptr<QueryNode> chain = std::move(node);
	QueryNode::ExtractCTENodes(chain);
	ASSERT_EQ(chain->type, QueryNodeType::CTE_NODE);

	auto bytes = ToBytes(*chain);
	// "type" CTE_NODE, the WITH clause, then 200 to 203 and no "materialized".
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), ByteProperty(100, 5));
	auto read = FromBytes<QueryNode>(bytes);
	// The node read back and the chain rebuilt from its WITH clause both name a.
	ASSERT_EQ(read->type, QueryNodeType::CTE_NODE);
	ASSERT_EQ(read->Cast<CTENode>().child->type, QueryNodeType::CTE_NODE);
	auto &inner = read->Cast<CTENode>().child->Cast<CTENode>();
	EXPECT_EQ(inner.cte_name, "a");
	EXPECT_EQ(inner.child->type, QueryNodeType::SELECT_NODE);
	// Written again, the inner duplicate goes first, so the bytes stay the same.
	EXPECT_EQ(ToBytes(*read), bytes);
}

TEST(SerializeQueryNode, CTENodeReaderIgnoresMaterialized) {
	auto bytes = Concat({NodeHead(QueryNodeType::CTE_NODE), StringProperty(200, "a"), Field(201), PRESENT,
	                     SelectObject(2), Field(202), PRESENT, SelectObject(1), ByteProperty(204, 2), END});
	auto read = FromBytes<QueryNode>(bytes);
	EXPECT_EQ(read->type, QueryNodeType::SELECT_NODE);
	EXPECT_EQ(read->ToString(), "SELECT 1");
}

TEST(SerializeQueryNode, RepeatedCTENameKeepsTheFirstPlaceAndTheLastEntry) {
	auto entry = [](const std::string &name, int32_t value) {
		return Concat({Field(0), Text(name), Field(1), PRESENT, Field(101), PRESENT, Field(100), PRESENT,
		               SelectObject(value), END, ByteProperty(102, 1), END, END});
	};
	auto bytes = Concat({ByteProperty(100, 1), Field(102), Field(100), Unsigned(2), entry("x", 1), entry("X", 2), END,
	                     Field(200), Unsigned(1), PRESENT, ConstantObject(0), ByteProperty(205, 0), END});
	auto read = FromBytes<QueryNode>(bytes);
	ASSERT_EQ(read->type, QueryNodeType::CTE_NODE);
	auto &cte = read->Cast<CTENode>();
	EXPECT_EQ(cte.cte_name, "x");
	EXPECT_EQ(cte.query->ToString(), "SELECT 2");
	EXPECT_EQ(cte.child->cte_map.map.size(), 1u);
}

TEST(SerializeQueryNode, SetOperationAllIsWrittenOnlyWhenFalse) {
	SetOperationNode node(SetOperationType::UNION, Select(1), Select(2), {}, false);
	auto tail = Concat({ByteProperty(203, 0), END});
	auto bytes = ToBytes(node);
	EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);
	EXPECT_FALSE(RoundTrip(node)->Cast<SetOperationNode>().setop_all);

	SetOperationNode all(SetOperationType::UNION, Select(1), Select(2), {}, true);
	auto all_bytes = ToBytes(all);
	EXPECT_EQ(all_bytes, Concat({NodeHead(QueryNodeType::SET_OPERATION_NODE), ByteProperty(200, 1), Field(201), PRESENT,
	                             SelectObject(1), Field(202), PRESENT, SelectObject(2), END}));
	auto read = FromBytes<QueryNode>(all_bytes);
	EXPECT_TRUE(read->Cast<SetOperationNode>().setop_all);
	EXPECT_EQ(read->ToString(), "(SELECT 1) UNION ALL (SELECT 2)");

	// "children" is written only with default values, as an empty list.
	auto defaults = ToBytes(all, WithDefaultValues());
	auto children_tail = Concat({Field(204), Unsigned(0), END});
	EXPECT_EQ(Bytes(defaults.end() - children_tail.size(), defaults.end()), children_tail);
	EXPECT_TRUE(FromBytes<QueryNode>(defaults)->Equals(&all));
}

TEST(SerializeQueryNode, SetOperationFromChildren) {
	auto with_children = [](SetOperationType type, idx_t count) {
		Bytes children = Concat({Field(204), Unsigned(count)});
		for (idx_t i = 0; i < count; i++) {
			children = Concat({children, PRESENT, SelectObject(static_cast<int32_t>(i))});
		}
		return Concat({NodeHead(QueryNodeType::SET_OPERATION_NODE), ByteProperty(200, static_cast<uint8_t>(type)),
		               children, END});
	};
	auto three = FromBytes<QueryNode>(with_children(SetOperationType::UNION, 3));
	EXPECT_EQ(three->ToString(), "((SELECT 0) UNION ALL (SELECT 1)) UNION ALL (SELECT 2)");
	auto five = FromBytes<QueryNode>(with_children(SetOperationType::UNION, 5));
	EXPECT_EQ(five->ToString(), "(((SELECT 0) UNION ALL (SELECT 1)) UNION ALL ((SELECT 2) UNION ALL (SELECT 3))) "
	                            "UNION ALL (SELECT 4)");
	EXPECT_EQ(ErrorMessage<SerializationException>(
	              [&]() { FromBytes<QueryNode>(with_children(SetOperationType::EXCEPT, 3)); }),
	          "Multiple children in set-operations are only supported for UNION");
	EXPECT_EQ(ErrorMessage<SerializationException>(
	              [&]() { FromBytes<QueryNode>(with_children(SetOperationType::EXCEPT, 2)); }),
	          "Multiple children in set-operations are only supported for UNION");
	EXPECT_EQ(ErrorMessage<SerializationException>(
	              [&]() { FromBytes<QueryNode>(with_children(SetOperationType::UNION, 1)); }),
	          "Set Operation requires at least 2 children");
}

TEST(SerializeQueryNode, GroupingSetsAreOrderedSets) {
	auto node = Select(1);
	node->group_by.group_expressions.push_back(Constant(1));
	node->group_by.group_expressions.push_back(Constant(2));
	node->group_by.group_sets = {{0, 1}, {0}};
	auto bytes = ToBytes(*node);
	auto sets = Concat({Field(204), Unsigned(2), Unsigned(2), Unsigned(0), Unsigned(1), Unsigned(1), Unsigned(0)});
	EXPECT_NE(std::search(bytes.begin(), bytes.end(), sets.begin(), sets.end()), bytes.end());

	auto repeated = Concat({NodeHead(QueryNodeType::SELECT_NODE), Field(204), Unsigned(1), Unsigned(3), Unsigned(1),
	                        Unsigned(0), Unsigned(1), ByteProperty(205, 0), END});
	auto read = FromBytes<QueryNode>(repeated);
	EXPECT_EQ(read->Cast<SelectNode>().group_by.group_sets, (vector<GroupingSet>{{0, 1}}));
}

TEST(SerializeQueryNode, RecursiveCTENodeRoundTrips) {
	RecursiveCTENode node;
	node.cte_name = "r";
	node.union_all = true;
	node.left = Select(1);
	node.right = Select(2);
	node.aliases = {"n"};
	node.key_targets.push_back(make_uniq<ColumnRefExpression>("n"));
	auto read = RoundTrip(node);
	auto &recursive = read->Cast<RecursiveCTENode>();
	EXPECT_EQ(recursive.cte_name, "r");
	EXPECT_EQ(recursive.aliases, vector<std::string>{"n"});
	EXPECT_TRUE(read->Equals(&node));
	EXPECT_EQ(read->ToString(), "(SELECT 1) UNION  ALL (SELECT 2)");
}

TEST(SerializeQueryNode, SelectStatementKeepsNodeAndNamedParameters) {
	SelectStatement statement(Select(7));
	statement.named_param_map["Limit"] = 1;
	statement.query_text = "SELECT 7";
	auto bytes = ToBytes(statement);
	EXPECT_EQ(bytes, Concat({Field(100), PRESENT, SelectObject(7), Field(101), Unsigned(1), Field(0), Text("Limit"),
	                         Field(1), Unsigned(1), END, END}));
	auto read = FromBytes<SelectStatement>(bytes);
	EXPECT_TRUE(read->Equals(statement));
	EXPECT_EQ(read->named_param_map.at("limit"), 1u);
	EXPECT_EQ(read->query_text, "");
}

TEST(SerializeQueryNode, TableReferencesWithoutReaderAreRefused) {
	auto bytes = Concat({NodeHead(QueryNodeType::SELECT_NODE), Field(201), PRESENT, ByteProperty(100, 13), END,
	                     ByteProperty(205, 0), END});
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<QueryNode>(bytes); }),
	          "Unsupported type for deserialization of TableRef!");
}

TEST(SerializeQueryNode, SampleSeedIsItsRawValue) {
	struct Case {
		int64_t seed;
		Bytes seed_bytes;
	};
	const Case cases[] = {{42, Concat({Field(103), Signed(42)})}, {-1, Concat({Field(103), Signed(-1)})}, {0, {}}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::to_string(test_case.seed));
		SampleOptions sample(test_case.seed);
		auto bytes = ToBytes(sample);
		EXPECT_EQ(bytes,
		          Concat({Field(100), ToBytes(Value::INTEGER(0)), ByteProperty(102, 255), test_case.seed_bytes, END}));
		auto read = FromBytes<SampleOptions>(bytes);
		EXPECT_EQ(read->GetSeed(), test_case.seed);
		EXPECT_EQ(read->method, SampleMethod::INVALID);
	}
}

TEST(SerializeQueryNode, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	const Names node_head = {"100 type", "101 modifiers", "102 cte_map"};
	auto with_head = [&](Names own) {
		Names result = node_head;
		result.insert(result.end(), own.begin(), own.end());
		return result;
	};
	EXPECT_EQ(PropertyNames(*Select(1)),
	          with_head({"200 select_list", "201 from_table", "202 where_clause", "203 group_expressions",
	                     "204 group_sets", "205 aggregate_handling", "206 having", "207 sample", "208 qualify"}));
	SetOperationNode union_node(SetOperationType::UNION, Select(1), Select(2), vector<unique_ptr<QueryNode>>(), true);
	EXPECT_EQ(PropertyNames(union_node),
	          with_head({"200 setop_type", "201 left", "202 right", "203 setop_all", "204 children"}));
	RecursiveCTENode recursive;
	EXPECT_EQ(PropertyNames(recursive),
	          with_head({"200 cte_name", "201 union_all", "202 left", "203 right", "204 aliases", "205 key_targets"}));
	// A materialized CTE node is written as itself, without "materialized".
	CTENode cte;
	cte.cte_name = "c";
	cte.query = Select(1);
	cte.child = Select(2);
	cte.materialized = CTEMaterialize::CTE_MATERIALIZE_ALWAYS;
	EXPECT_EQ(PropertyNames(cte), with_head({"200 cte_name", "201 query", "202 child", "203 aliases"}));

	EXPECT_EQ(PropertyNames(OrderModifier()), (Names{"100 type", "200 orders"}));
	EXPECT_EQ(PropertyNames(LimitModifier()), (Names{"100 type", "200 limit", "201 offset"}));
	EXPECT_EQ(PropertyNames(LimitPercentModifier()), (Names{"100 type", "200 limit", "201 offset"}));
	EXPECT_EQ(PropertyNames(DistinctModifier()), (Names{"100 type", "200 distinct_on_targets"}));
	EXPECT_EQ(PropertyNames(OrderByNode(OrderType::ASCENDING, OrderByNullType::NULLS_LAST, Constant(1))),
	          (Names{"100 type", "101 null_order", "102 expression"}));

	auto info = CTE(Select(1), CTEMaterialize::CTE_MATERIALIZE_DEFAULT);
	EXPECT_EQ(PropertyNames(*info), (Names{"100 aliases", "101 query", "102 materialized", "103 key_targets"}));
	CommonTableExpressionMap map;
	EXPECT_EQ(PropertyNames(map), (Names{"100 map"}));
	EXPECT_EQ(PropertyNames(*Statement(Select(1))), (Names{"100 node", "101 named_param_map"}));
}

} // namespace
} // namespace vellum
