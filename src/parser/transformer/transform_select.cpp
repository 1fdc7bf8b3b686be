#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/query_node/set_operation_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<SelectStatement> Transformer::TransformSelectStmt(PNSelectStmt &select, bool is_select) {
	auto result = make_uniq<SelectStatement>();
	result->node = TransformSelectNodeInternal(select, is_select);
	return result;
}

unique_ptr<SelectStatement> Transformer::TransformSelectStmt(PNNode &node, bool is_select) {
	auto result = make_uniq<SelectStatement>();
	result->node = TransformSelectNode(node, is_select);
	return result;
}

unique_ptr<QueryNode> Transformer::TransformSelectNode(PNNode &node, bool is_select) {
	switch (node.type) {
	case T_VariableShowStmt:
		return TransformShow(reinterpret_cast<PNVariableShowStmt &>(node));
	case T_VariableShowSelectStmt:
		return TransformShowSelect(reinterpret_cast<PNVariableShowSelectStmt &>(node));
	default:
		return TransformSelectNodeInternal(reinterpret_cast<PNSelectStmt &>(node), is_select);
	}
}

unique_ptr<QueryNode> Transformer::TransformSelectNodeInternal(PNSelectStmt &select, bool is_select) {
	// the statements that embed a query (CREATE VIEW, INSERT ... SELECT and the
	// like) check these themselves
	if (is_select) {
		if (select.into) {
			throw ParserException("SELECT INTO not supported!");
		}
		if (select.locking_list) {
			throw ParserException("SELECT locking clause is not supported!");
		}
	}
	if (select.pivot) {
		throw NotImplementedException("PIVOT and UNPIVOT statements are not supported yet");
	}
	return TransformMaterializedCTE(TransformSelectInternal(select));
}

void Transformer::AddWindowDefinitions(PNList *window_list) {
	for (auto cell = list_head(window_list); cell; cell = cell->next) {
		auto window = static_cast<PNWindowDef *>(cell->data);
		if (window_map.find(window->name) != window_map.end()) {
			throw ParserException("window \"%s\" is already defined", window->name);
		}
		window_map[window->name] = window;
	}
}

unique_ptr<QueryNode> Transformer::TransformSelectInternal(PNSelectStmt &select) {
	auto guard = StackCheck();
	unique_ptr<QueryNode> node;
	switch (select.set_kind) {
	case SET_OPERATION_NONE: {
		auto result = make_uniq<SelectNode>();
		if (select.with) {
			TransformCTE(*select.with, result->cte_map);
		}
		AddWindowDefinitions(select.window_list);
		if (select.distinct_list) {
			auto modifier = make_uniq<DistinctModifier>();
			// a list holding one null is plain DISTINCT
			if (linitial(select.distinct_list)) {
				TransformExpressionList(*select.distinct_list, modifier->distinct_on_targets);
			}
			result->modifiers.push_back(std::move(modifier));
		}
		if (select.values_rows) {
			result->from_table = TransformValuesList(select.values_rows);
			result->select_list.push_back(make_uniq<StarExpression>());
		} else {
			if (!select.target_list) {
				throw ParserException("SELECT clause without selection list");
			}
			// parameters are numbered in the order the clauses are transformed,
			// which for FROM-first queries starts with the FROM clause
			if (select.from_first) {
				result->from_table = TransformFrom(select.from_list);
				TransformExpressionList(*select.target_list, result->select_list);
			} else {
				TransformExpressionList(*select.target_list, result->select_list);
				result->from_table = TransformFrom(select.from_list);
			}
		}
		result->where_clause = TransformExpression(optional_ptr<PNNode>(select.where_expr));
		TransformGroupBy(select.group_list, *result);
		result->having = TransformExpression(optional_ptr<PNNode>(select.having_expr));
		result->qualify = TransformExpression(optional_ptr<PNNode>(select.qualify_expr));
		result->sample = TransformSampleOptions(select.sample);
		node = std::move(result);
		break;
	}
	case SET_OPERATION_UNION:
	case SET_OPERATION_INTERSECT:
	case SET_OPERATION_EXCEPT:
	case SET_OPERATION_UNION_BY_NAME: {
		auto result = make_uniq<SetOperationNode>();
		if (select.with) {
			TransformCTE(*select.with, result->cte_map);
		}
		result->left = select.left ? TransformSelectNode(reinterpret_cast<PNNode &>(*select.left)) : nullptr;
		result->right = select.right ? TransformSelectNode(reinterpret_cast<PNNode &>(*select.right)) : nullptr;
		if (!result->left || !result->right) {
			throw InternalException("Failed to transform setop children.");
		}
		result->setop_all = select.set_all;
		// the grammar numbers INTERSECT and EXCEPT the other way round
		switch (select.set_kind) {
		case SET_OPERATION_UNION:
			result->setop_type = SetOperationType::UNION;
			break;
		case SET_OPERATION_INTERSECT:
			result->setop_type = SetOperationType::INTERSECT;
			break;
		case SET_OPERATION_EXCEPT:
			result->setop_type = SetOperationType::EXCEPT;
			break;
		default:
			result->setop_type = SetOperationType::UNION_BY_NAME;
			break;
		}
		if (select.sample) {
			throw ParserException("SAMPLE clause is only allowed in regular SELECT statements");
		}
		node = std::move(result);
		break;
	}
	default:
		throw NotImplementedException("Statement type %d not implemented!", static_cast<int>(select.set_kind));
	}
	TransformModifiers(select, *node);
	return node;
}

void Transformer::TransformModifiers(PNSelectStmt &select, QueryNode &node) {
	vector<OrderByNode> orders;
	TransformOrderBy(select.sort_list, orders);
	if (!orders.empty()) {
		auto order_modifier = make_uniq<OrderModifier>();
		order_modifier->orders = std::move(orders);
		node.modifiers.push_back(std::move(order_modifier));
	}
	if (!select.limit_expr && !select.offset_expr) {
		return;
	}
	if (select.limit_expr && select.limit_expr->type == T_PNPercentLimit) {
		auto modifier = make_uniq<LimitPercentModifier>();
		auto &percent = reinterpret_cast<PNPercentLimit &>(*select.limit_expr);
		modifier->limit = TransformExpression(optional_ptr<PNNode>(percent.limit));
		modifier->offset = TransformExpression(optional_ptr<PNNode>(select.offset_expr));
		node.modifiers.push_back(std::move(modifier));
		return;
	}
	// the order of the two transforms fixes the numbering of "?" parameters
	auto modifier = make_uniq<LimitModifier>();
	if (select.offset_first) {
		modifier->offset = TransformExpression(optional_ptr<PNNode>(select.offset_expr));
		modifier->limit = TransformExpression(optional_ptr<PNNode>(select.limit_expr));
	} else {
		modifier->limit = TransformExpression(optional_ptr<PNNode>(select.limit_expr));
		modifier->offset = TransformExpression(optional_ptr<PNNode>(select.offset_expr));
	}
	node.modifiers.push_back(std::move(modifier));
}

unique_ptr<TableRef> Transformer::TransformValuesList(PNList *rows) {
	auto result = make_uniq<ExpressionListRef>();
	for (auto cell = list_head(rows); cell; cell = cell->next) {
		vector<unique_ptr<ParsedExpression>> row;
		TransformExpressionList(*static_cast<PNList *>(cell->data), row);
		if (!result->values.empty() && result->values[0].size() != row.size()) {
			throw ParserException("VALUES lists must all be the same length");
		}
		result->values.push_back(std::move(row));
	}
	result->alias = "valueslist";
	return std::move(result);
}

} // namespace vellum
