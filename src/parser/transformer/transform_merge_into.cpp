#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/parser/transformer.hpp"

#include <map>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

MergeActionCondition MergeCondition(PNMergeMatchKind kind) {
	switch (kind) {
	case MERGE_MATCH_MATCHED:
		return MergeActionCondition::WHEN_MATCHED;
	case MERGE_MATCH_NOT_MATCHED_BY_TARGET:
		return MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET;
	case MERGE_MATCH_NOT_MATCHED_BY_SOURCE:
		return MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE;
	default:
		throw InternalException("Unknown merge action");
	}
}

} // namespace

unique_ptr<MergeIntoAction> Transformer::TransformMergeIntoAction(PNMatchAction &action) {
	auto result = make_uniq<MergeIntoAction>();
	result->condition = TransformExpression(optional_ptr<PNNode>(action.condition));
	switch (action.action_kind) {
	case MERGE_ACTION_UPDATE:
		result->action_type = MergeActionType::MERGE_UPDATE;
		if (action.set_list) {
			result->update_info = TransformUpdateSetInfo(action.set_list, nullptr);
		}
		result->column_order = TransformColumnOrder(action.column_order);
		break;
	case MERGE_ACTION_DELETE:
		result->action_type = MergeActionType::MERGE_DELETE;
		break;
	case MERGE_ACTION_INSERT:
		result->action_type = MergeActionType::MERGE_INSERT;
		if (action.insert_columns) {
			result->insert_columns = TransformInsertColumns(*action.insert_columns);
		}
		if (action.insert_values) {
			TransformExpressionList(*action.insert_values, result->expressions);
		}
		result->column_order = TransformColumnOrder(action.column_order);
		result->default_values = action.default_values;
		break;
	case MERGE_ACTION_DO_NOTHING:
		result->action_type = MergeActionType::MERGE_DO_NOTHING;
		break;
	case MERGE_ACTION_ERROR:
		result->action_type = MergeActionType::MERGE_ERROR;
		if (action.error_message) {
			result->expressions.push_back(TransformExpression(*action.error_message));
		}
		break;
	default:
		throw InternalException("Unsupported merge into action");
	}
	return result;
}

unique_ptr<SQLStatement> Transformer::TransformMergeInto(PNMergeIntoStmt &node) {
	auto result = make_uniq<MergeIntoStatement>();
	if (node.with_clause) {
		TransformCTE(*node.with_clause, result->cte_map);
	}
	result->target = TransformRangeVar(*node.target);
	result->source = TransformTableRefNode(*node.source);
	if (node.join_condition) {
		result->join_condition = TransformExpression(*node.join_condition);
	}
	if (node.using_columns) {
		result->using_columns = TransformStringList(node.using_columns);
	}
	// at most one clause per kind without an AND condition; it is tried last
	std::map<MergeActionCondition, unique_ptr<MergeIntoAction>> unconditional_actions;
	for (auto cell = list_head(node.when_clauses); cell; cell = cell->next) {
		auto &when = *static_cast<PNMatchAction *>(cell->data);
		auto action = TransformMergeIntoAction(when);
		auto condition = MergeCondition(when.match_kind);
		if (action->condition) {
			result->actions[condition].push_back(std::move(action));
			continue;
		}
		if (unconditional_actions.find(condition) != unconditional_actions.end()) {
			auto text = MergeIntoStatement::ActionConditionToString(condition);
			throw ParserException(
			    "Unconditional %s clause was already defined - only one unconditional %s clause is supported", text,
			    text);
		}
		unconditional_actions[condition] = std::move(action);
	}
	for (auto &entry : unconditional_actions) {
		result->actions[entry.first].push_back(std::move(entry.second));
	}
	if (node.returning) {
		TransformExpressionList(*node.returning, result->returning_list);
	}
	return std::move(result);
}

Value GetConstantExpressionValue(ParsedExpression &expression) {
	switch (expression.type) {
	case ExpressionType::VALUE_CONSTANT:
		return expression.Cast<ConstantExpression>().value;
	case ExpressionType::COLUMN_REF:
		return Value(expression.Cast<ColumnRefExpression>().GetName());
	default:
		return Value();
	}
}

} // namespace vellum
