#include "vellum/parser/statement/merge_into_statement.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/statement/returning_clause.hpp"

namespace vellum {

MergeIntoAction::MergeIntoAction()
    : action_type(MergeActionType::MERGE_UPDATE), column_order(InsertColumnOrder::INSERT_BY_POSITION),
      default_values(false) {}

MergeIntoAction::~MergeIntoAction() = default;

unique_ptr<MergeIntoAction> MergeIntoAction::Copy() const {
	auto result = make_uniq<MergeIntoAction>();
	result->action_type = action_type;
	if (condition) {
		result->condition = condition->Copy();
	}
	if (update_info) {
		result->update_info = update_info->Copy();
	}
	result->insert_columns = insert_columns;
	for (auto &expression : expressions) {
		result->expressions.push_back(expression->Copy());
	}
	result->column_order = column_order;
	result->default_values = default_values;
	return result;
}

std::string MergeIntoAction::ToString() const {
	std::string result;
	if (condition) {
		result += " AND " + condition->ToString() + " ";
	}
	result += "THEN ";
	switch (action_type) {
	case MergeActionType::MERGE_UPDATE:
		result += "UPDATE ";
		if (column_order == InsertColumnOrder::INSERT_BY_NAME) {
			result += "BY NAME ";
		}
		if (update_info) {
			result += update_info->ToString();
		}
		break;
	case MergeActionType::MERGE_DELETE:
		result += "DELETE";
		break;
	case MergeActionType::MERGE_INSERT:
		result += "INSERT ";
		if (column_order == InsertColumnOrder::INSERT_BY_NAME) {
			result += "BY NAME ";
		}
		if (!insert_columns.empty()) {
			result += "(";
			for (idx_t i = 0; i < insert_columns.size(); i++) {
				if (i > 0) {
					result += ", ";
				}
				result += KeywordHelper::WriteOptionallyQuoted(insert_columns[i], '"', true);
			}
			result += ") ";
		}
		if (expressions.empty()) {
			result += default_values ? "DEFAULT VALUES" : "*";
		} else {
			result += "VALUES (";
			for (idx_t i = 0; i < expressions.size(); i++) {
				if (i > 0) {
					result += ", ";
				}
				result += expressions[i]->ToString();
			}
			result += ")";
		}
		break;
	case MergeActionType::MERGE_DO_NOTHING:
		result += "DO NOTHING";
		break;
	case MergeActionType::MERGE_ERROR:
		result += "ERROR";
		if (!expressions.empty()) {
			result += " " + expressions[0]->ToString();
		}
		break;
	default:
		throw InternalException("Unsupported merge action in ToString");
	}
	return result;
}

MergeIntoStatement::MergeIntoStatement() : SQLStatement(TYPE) {}

MergeIntoStatement::~MergeIntoStatement() = default;

MergeIntoStatement::MergeIntoStatement(const MergeIntoStatement &other)
    : SQLStatement(other), target(other.target->Copy()), source(other.source->Copy()),
      using_columns(other.using_columns), cte_map(other.cte_map.Copy()) {
	if (other.join_condition) {
		join_condition = other.join_condition->Copy();
	}
	for (auto &entry : other.actions) {
		auto &copies = actions[entry.first];
		for (auto &action : entry.second) {
			copies.push_back(action->Copy());
		}
	}
	for (auto &expression : other.returning_list) {
		returning_list.push_back(expression->Copy());
	}
}

std::string MergeIntoStatement::ActionConditionToString(MergeActionCondition condition) {
	switch (condition) {
	case MergeActionCondition::WHEN_MATCHED:
		return "WHEN MATCHED";
	case MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE:
		return "WHEN NOT MATCHED BY SOURCE";
	case MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET:
		return "WHEN NOT MATCHED";
	default:
		throw InternalException("Unknown match condition");
	}
}

std::string MergeIntoStatement::ToString() const {
	std::string result = cte_map.ToString();
	result += "MERGE INTO " + target->ToString();
	result += " USING " + source->ToString();
	if (join_condition) {
		result += " ON " + join_condition->ToString();
	} else {
		result += " USING (";
		for (idx_t i = 0; i < using_columns.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += using_columns[i];
		}
		result += ")";
	}
	for (auto &entry : actions) {
		for (auto &action : entry.second) {
			result += " " + ActionConditionToString(entry.first) + " " + action->ToString();
		}
	}
	result += ReturningClauseToString(returning_list);
	return result;
}

unique_ptr<SQLStatement> MergeIntoStatement::Copy() const {
	return unique_ptr<SQLStatement>(new MergeIntoStatement(*this));
}

} // namespace vellum
