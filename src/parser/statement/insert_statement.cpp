#include "vellum/parser/statement/insert_statement.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"

namespace vellum {

namespace {

std::string Quoted(const std::string &name) {
	return KeywordHelper::WriteOptionallyQuoted(name, '"', true);
}

} // namespace

OnConflictInfo::OnConflictInfo() : action_type(OnConflictAction::THROW) {}

OnConflictInfo::~OnConflictInfo() = default;

OnConflictInfo::OnConflictInfo(const OnConflictInfo &other)
    : action_type(other.action_type), indexed_columns(other.indexed_columns) {
	if (other.set_info) {
		set_info = other.set_info->Copy();
	}
	if (other.condition) {
		condition = other.condition->Copy();
	}
}

unique_ptr<OnConflictInfo> OnConflictInfo::Copy() const {
	return unique_ptr<OnConflictInfo>(new OnConflictInfo(*this));
}

InsertStatement::InsertStatement()
    : SQLStatement(TYPE), schema("main"), default_values(false), column_order(InsertColumnOrder::INSERT_BY_POSITION) {
}

InsertStatement::~InsertStatement() = default;

InsertStatement::InsertStatement(const InsertStatement &other)
    : SQLStatement(other), columns(other.columns), table(other.table), schema(other.schema), catalog(other.catalog),
      cte_map(other.cte_map.Copy()), default_values(other.default_values), column_order(other.column_order) {
	if (other.select_statement) {
		select_statement = other.select_statement->CopySelect();
	}
	for (auto &expression : other.returning_list) {
		returning_list.push_back(expression->Copy());
	}
	if (other.table_ref) {
		table_ref = other.table_ref->Copy();
	}
	if (other.on_conflict_info) {
		on_conflict_info = other.on_conflict_info->Copy();
	}
}

unique_ptr<SQLStatement> InsertStatement::Copy() const {
	return unique_ptr<SQLStatement>(new InsertStatement(*this));
}

optional_ptr<ExpressionListRef> InsertStatement::GetValuesList() const {
	if (!select_statement || !select_statement->node || select_statement->node->type != QueryNodeType::SELECT_NODE) {
		return nullptr;
	}
	auto &node = select_statement->node->Cast<SelectNode>();
	if (node.where_clause || node.qualify || node.having) {
		return nullptr;
	}
	if (!node.cte_map.map.empty()) {
		return nullptr;
	}
	if (!node.group_by.group_sets.empty() || node.aggregate_handling != AggregateHandling::STANDARD_HANDLING) {
		return nullptr;
	}
	if (node.select_list.size() != 1 || node.select_list[0]->GetExpressionType() != ExpressionType::STAR) {
		return nullptr;
	}
	if (!node.from_table || node.from_table->type != TableReferenceType::EXPRESSION_LIST) {
		return nullptr;
	}
	return &node.from_table->Cast<ExpressionListRef>();
}

std::string InsertStatement::OnConflictActionToString(OnConflictAction action) {
	switch (action) {
	case OnConflictAction::THROW:
		return std::string();
	case OnConflictAction::NOTHING:
		return "DO NOTHING";
	case OnConflictAction::UPDATE:
	case OnConflictAction::REPLACE:
		return "DO UPDATE";
	default:
		throw NotImplementedException("type not implemented for OnConflictActionType");
	}
}

std::string InsertStatement::ToString() const {
	std::string result = cte_map.ToString();
	result += "INSERT";
	bool or_replace_shorthand = false;
	if (on_conflict_info && on_conflict_info->action_type == OnConflictAction::REPLACE) {
		result += " OR REPLACE";
		or_replace_shorthand = true;
	}
	result += " INTO ";
	if (!catalog.empty()) {
		result += Quoted(catalog) + ".";
	}
	if (!schema.empty()) {
		result += Quoted(schema) + ".";
	}
	result += Quoted(table);
	if (table_ref && !table_ref->alias.empty()) {
		result += StringUtil::Format(" AS %s", Quoted(table_ref->alias));
	}
	if (column_order == InsertColumnOrder::INSERT_BY_NAME) {
		result += " BY NAME";
	}
	if (!columns.empty()) {
		result += " (";
		for (idx_t i = 0; i < columns.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += Quoted(columns[i]);
		}
		result += " )";
	}
	result += " ";
	auto values_list = GetValuesList();
	if (values_list) {
		// the rows print without the alias the transformer gives the list
		auto saved_alias = values_list->alias;
		values_list->alias = std::string();
		std::string text;
		try {
			text = values_list->ToString();
		} catch (...) {
			values_list->alias = saved_alias;
			throw;
		}
		values_list->alias = saved_alias;
		result += text;
	} else if (select_statement) {
		result += select_statement->ToString();
	} else {
		result += "DEFAULT VALUES";
	}
	if (on_conflict_info && !or_replace_shorthand) {
		auto &info = *on_conflict_info;
		result += " ON CONFLICT ";
		if (!info.indexed_columns.empty()) {
			result += "(";
			for (idx_t i = 0; i < info.indexed_columns.size(); i++) {
				if (i > 0) {
					result += ", ";
				}
				result += StringUtil::Lower(info.indexed_columns[i]);
			}
			result += " )";
		}
		if (info.condition) {
			result += " WHERE " + info.condition->ToString();
		}
		result += " " + OnConflictActionToString(info.action_type);
		if (info.set_info) {
			auto &set_info = *info.set_info;
			result += " SET ";
			for (idx_t i = 0; i < set_info.columns.size(); i++) {
				if (i > 0) {
					result += ", ";
				}
				result += StringUtil::Lower(set_info.columns[i]) + " = " + set_info.expressions[i]->ToString();
			}
			if (set_info.condition) {
				result += " WHERE " + set_info.condition->ToString();
			}
		}
	}
	if (!returning_list.empty()) {
		result += " RETURNING ";
		for (idx_t i = 0; i < returning_list.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += returning_list[i]->ToString();
			if (!returning_list[i]->alias.empty()) {
				result += StringUtil::Format(" AS %s", Quoted(returning_list[i]->alias));
			}
		}
	}
	return result;
}

} // namespace vellum
