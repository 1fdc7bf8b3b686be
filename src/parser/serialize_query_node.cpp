// The persisted form of queries: result modifiers and ORDER BY terms, query
// nodes, WITH clauses and SELECT statements. The field ids and names are a
// storage format: never renumber them.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/query_node/cte_node.hpp"
#include "vellum/parser/query_node/recursive_cte_node.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/query_node/set_operation_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/select_statement.hpp"

namespace vellum {

using expression_ptr_t = unique_ptr<ParsedExpression>;
using expression_list_t = vector<unique_ptr<ParsedExpression>>;
using query_node_ptr_t = unique_ptr<QueryNode>;

//===--------------------------------------------------------------------===//
// ORDER BY terms and result modifiers
//===--------------------------------------------------------------------===//
void OrderByNode::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<OrderType>(100, "type", type);
	serializer.WriteProperty<OrderByNullType>(101, "null_order", null_order);
	serializer.WritePropertyWithDefault<expression_ptr_t>(102, "expression", expression);
}

OrderByNode OrderByNode::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<OrderType>(100, "type");
	auto null_order = deserializer.ReadProperty<OrderByNullType>(101, "null_order");
	auto expression = deserializer.ReadPropertyWithDefault<expression_ptr_t>(102, "expression");
	return OrderByNode(type, null_order, std::move(expression));
}

void ResultModifier::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<ResultModifierType>(100, "type", type);
}

unique_ptr<ResultModifier> ResultModifier::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<ResultModifierType>(100, "type");
	switch (type) {
	case ResultModifierType::LIMIT_MODIFIER:
		return LimitModifier::Deserialize(deserializer);
	case ResultModifierType::ORDER_MODIFIER:
		return OrderModifier::Deserialize(deserializer);
	case ResultModifierType::DISTINCT_MODIFIER:
		return DistinctModifier::Deserialize(deserializer);
	case ResultModifierType::LIMIT_PERCENT_MODIFIER:
		return LimitPercentModifier::Deserialize(deserializer);
	default:
		throw SerializationException("Unsupported type for deserialization of ResultModifier!");
	}
}

void LimitModifier::Serialize(Serializer &serializer) const {
	ResultModifier::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "limit", limit);
	serializer.WritePropertyWithDefault<expression_ptr_t>(201, "offset", offset);
}

unique_ptr<ResultModifier> LimitModifier::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LimitModifier>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "limit", result->limit);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(201, "offset", result->offset);
	return std::move(result);
}

void OrderModifier::Serialize(Serializer &serializer) const {
	ResultModifier::Serialize(serializer);
	serializer.WritePropertyWithDefault<vector<OrderByNode>>(200, "orders", orders);
}

unique_ptr<ResultModifier> OrderModifier::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<OrderModifier>();
	deserializer.ReadPropertyWithDefault<vector<OrderByNode>>(200, "orders", result->orders);
	return std::move(result);
}

void DistinctModifier::Serialize(Serializer &serializer) const {
	ResultModifier::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_list_t>(200, "distinct_on_targets", distinct_on_targets);
}

unique_ptr<ResultModifier> DistinctModifier::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<DistinctModifier>();
	deserializer.ReadPropertyWithDefault<expression_list_t>(200, "distinct_on_targets", result->distinct_on_targets);
	return std::move(result);
}

void LimitPercentModifier::Serialize(Serializer &serializer) const {
	ResultModifier::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "limit", limit);
	serializer.WritePropertyWithDefault<expression_ptr_t>(201, "offset", offset);
}

unique_ptr<ResultModifier> LimitPercentModifier::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LimitPercentModifier>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "limit", result->limit);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(201, "offset", result->offset);
	return std::move(result);
}

//===--------------------------------------------------------------------===//
// WITH clauses and SELECT statements
//===--------------------------------------------------------------------===//
void CommonTableExpressionInfo::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<vector<std::string>>(100, "aliases", aliases);
	serializer.WritePropertyWithDefault<unique_ptr<SelectStatement>>(101, "query", query);
	serializer.WriteProperty<CTEMaterialize>(102, "materialized", materialized);
	serializer.WritePropertyWithDefault<expression_list_t>(103, "key_targets", key_targets);
}

unique_ptr<CommonTableExpressionInfo> CommonTableExpressionInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<CommonTableExpressionInfo>();
	deserializer.ReadPropertyWithDefault<vector<std::string>>(100, "aliases", result->aliases);
	deserializer.ReadPropertyWithDefault<unique_ptr<SelectStatement>>(101, "query", result->query);
	deserializer.ReadProperty<CTEMaterialize>(102, "materialized", result->materialized);
	deserializer.ReadPropertyWithDefault<expression_list_t>(103, "key_targets", result->key_targets);
	return result;
}

void CommonTableExpressionMap::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<InsertionOrderPreservingMap<unique_ptr<CommonTableExpressionInfo>>>(100, "map",
	                                                                                                        map);
}

CommonTableExpressionMap CommonTableExpressionMap::Deserialize(Deserializer &deserializer) {
	CommonTableExpressionMap result;
	deserializer.ReadPropertyWithDefault<InsertionOrderPreservingMap<unique_ptr<CommonTableExpressionInfo>>>(
	    100, "map", result.map);
	return result;
}

void SelectStatement::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<query_node_ptr_t>(100, "node", node);
	serializer.WritePropertyWithDefault<case_insensitive_map_t<idx_t>>(101, "named_param_map", named_param_map);
}

unique_ptr<SelectStatement> SelectStatement::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<SelectStatement>();
	deserializer.ReadPropertyWithDefault<query_node_ptr_t>(100, "node", result->node);
	deserializer.ReadPropertyWithDefault<case_insensitive_map_t<idx_t>>(101, "named_param_map",
	                                                                    result->named_param_map);
	return result;
}

//===--------------------------------------------------------------------===//
// Query nodes
//===--------------------------------------------------------------------===//
void QueryNode::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<QueryNodeType>(100, "type", type);
	serializer.WritePropertyWithDefault<vector<unique_ptr<ResultModifier>>>(101, "modifiers", modifiers);
	serializer.WriteProperty<CommonTableExpressionMap>(102, "cte_map", cte_map);
}

unique_ptr<QueryNode> QueryNode::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<QueryNodeType>(100, "type");
	auto modifiers = deserializer.ReadPropertyWithDefault<vector<unique_ptr<ResultModifier>>>(101, "modifiers");
	auto cte_map = deserializer.ReadProperty<CommonTableExpressionMap>(102, "cte_map");
	unique_ptr<QueryNode> result;
	switch (type) {
	case QueryNodeType::SELECT_NODE:
		result = SelectNode::Deserialize(deserializer);
		break;
	case QueryNodeType::SET_OPERATION_NODE:
		result = SetOperationNode::Deserialize(deserializer);
		break;
	case QueryNodeType::RECURSIVE_CTE_NODE:
		result = RecursiveCTENode::Deserialize(deserializer);
		break;
	case QueryNodeType::CTE_NODE:
		result = CTENode::Deserialize(deserializer);
		break;
	default:
		throw SerializationException("Unsupported type for deserialization of QueryNode!");
	}
	result->modifiers = std::move(modifiers);
	result->cte_map = std::move(cte_map);
	ExtractCTENodes(result);
	return result;
}

void SelectNode::Serialize(Serializer &serializer) const {
	QueryNode::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_list_t>(200, "select_list", select_list);
	serializer.WritePropertyWithDefault<unique_ptr<TableRef>>(201, "from_table", from_table);
	serializer.WritePropertyWithDefault<expression_ptr_t>(202, "where_clause", where_clause);
	serializer.WritePropertyWithDefault<expression_list_t>(203, "group_expressions", group_by.group_expressions);
	serializer.WritePropertyWithDefault<vector<GroupingSet>>(204, "group_sets", group_by.group_sets);
	serializer.WriteProperty<AggregateHandling>(205, "aggregate_handling", aggregate_handling);
	serializer.WritePropertyWithDefault<expression_ptr_t>(206, "having", having);
	serializer.WritePropertyWithDefault<unique_ptr<SampleOptions>>(207, "sample", sample);
	serializer.WritePropertyWithDefault<expression_ptr_t>(208, "qualify", qualify);
}

unique_ptr<QueryNode> SelectNode::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<SelectNode>();
	deserializer.ReadPropertyWithDefault<expression_list_t>(200, "select_list", result->select_list);
	deserializer.ReadPropertyWithDefault<unique_ptr<TableRef>>(201, "from_table", result->from_table);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(202, "where_clause", result->where_clause);
	deserializer.ReadPropertyWithDefault<expression_list_t>(203, "group_expressions",
	                                                        result->group_by.group_expressions);
	deserializer.ReadPropertyWithDefault<vector<GroupingSet>>(204, "group_sets", result->group_by.group_sets);
	deserializer.ReadProperty<AggregateHandling>(205, "aggregate_handling", result->aggregate_handling);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(206, "having", result->having);
	deserializer.ReadPropertyWithDefault<unique_ptr<SampleOptions>>(207, "sample", result->sample);
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(208, "qualify", result->qualify);
	return std::move(result);
}

void SetOperationNode::Serialize(Serializer &serializer) const {
	QueryNode::Serialize(serializer);
	serializer.WriteProperty<SetOperationType>(200, "setop_type", setop_type);
	serializer.WritePropertyWithDefault<query_node_ptr_t>(201, "left", left);
	serializer.WritePropertyWithDefault<query_node_ptr_t>(202, "right", right);
	serializer.WritePropertyWithDefault<bool>(203, "setop_all", setop_all, true);
	serializer.WritePropertyWithDefault<vector<query_node_ptr_t>>(204, "children", SerializeChildNodes());
}

unique_ptr<QueryNode> SetOperationNode::Deserialize(Deserializer &deserializer) {
	auto setop_type = deserializer.ReadProperty<SetOperationType>(200, "setop_type");
	auto left = deserializer.ReadPropertyWithDefault<query_node_ptr_t>(201, "left");
	auto right = deserializer.ReadPropertyWithDefault<query_node_ptr_t>(202, "right");
	auto setop_all = deserializer.ReadPropertyWithExplicitDefault<bool>(203, "setop_all", true);
	auto children = deserializer.ReadPropertyWithDefault<vector<query_node_ptr_t>>(204, "children");
	return make_uniq<SetOperationNode>(setop_type, std::move(left), std::move(right), std::move(children), setop_all);
}

void RecursiveCTENode::Serialize(Serializer &serializer) const {
	QueryNode::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "cte_name", cte_name);
	serializer.WritePropertyWithDefault<bool>(201, "union_all", union_all);
	serializer.WritePropertyWithDefault<query_node_ptr_t>(202, "left", left);
	serializer.WritePropertyWithDefault<query_node_ptr_t>(203, "right", right);
	serializer.WritePropertyWithDefault<vector<std::string>>(204, "aliases", aliases);
	serializer.WritePropertyWithDefault<expression_list_t>(205, "key_targets", key_targets);
}

unique_ptr<QueryNode> RecursiveCTENode::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<RecursiveCTENode>();
	deserializer.ReadPropertyWithDefault<std::string>(200, "cte_name", result->cte_name);
	deserializer.ReadPropertyWithDefault<bool>(201, "union_all", result->union_all);
	deserializer.ReadPropertyWithDefault<query_node_ptr_t>(202, "left", result->left);
	deserializer.ReadPropertyWithDefault<query_node_ptr_t>(203, "right", result->right);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(204, "aliases", result->aliases);
	deserializer.ReadPropertyWithDefault<expression_list_t>(205, "key_targets", result->key_targets);
	return std::move(result);
}

void CTENode::Serialize(Serializer &serializer) const {
	if (materialized != CTEMaterialize::CTE_MATERIALIZE_ALWAYS) {
		// The CTE lives on in the WITH clause of the nodes below, from which
		// reading rebuilds it.
		child->Serialize(serializer);
		return;
	}
	auto cleaned_child = child->Copy();
	EraseDuplicateCTE(cleaned_child, cte_name);
	QueryNode::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "cte_name", cte_name);
	serializer.WritePropertyWithDefault<query_node_ptr_t>(201, "query", query);
	serializer.WritePropertyWithDefault<query_node_ptr_t>(202, "child", cleaned_child);
	serializer.WritePropertyWithDefault<vector<std::string>>(203, "aliases", aliases);
}

unique_ptr<QueryNode> CTENode::Deserialize(Deserializer &deserializer) {
	// Everything but the child is rebuilt from the WITH clause that
	// QueryNode::Deserialize gives the returned node.
	CTENode scratch;
	deserializer.ReadPropertyWithDefault<std::string>(200, "cte_name", scratch.cte_name);
	deserializer.ReadPropertyWithDefault<query_node_ptr_t>(201, "query", scratch.query);
	deserializer.ReadPropertyWithDefault<query_node_ptr_t>(202, "child", scratch.child);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(203, "aliases", scratch.aliases);
	deserializer.ReadPropertyWithExplicitDefault<CTEMaterialize>(204, "materialized", scratch.materialized,
	                                                             CTEMaterialize::CTE_MATERIALIZE_DEFAULT);
	return std::move(scratch.child);
}

} // namespace vellum
