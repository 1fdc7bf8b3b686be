#include "vellum/parser/statement/update_statement.hpp"

#include "vellum/parser/statement/returning_clause.hpp"

namespace vellum {

UpdateStatement::UpdateStatement() : SQLStatement(TYPE) {}

UpdateStatement::~UpdateStatement() = default;

UpdateStatement::UpdateStatement(const UpdateStatement &other)
    : SQLStatement(other), table(other.table->Copy()), set_info(other.set_info->Copy()),
      cte_map(other.cte_map.Copy()) {
	if (other.from_table) {
		from_table = other.from_table->Copy();
	}
	for (auto &expression : other.returning_list) {
		returning_list.push_back(expression->Copy());
	}
}

std::string UpdateStatement::ToString() const {
	std::string result = cte_map.ToString();
	result += "UPDATE " + table->ToString();
	result += " " + set_info->ToString();
	if (from_table) {
		result += " FROM " + from_table->ToString();
	}
	if (set_info->condition) {
		result += " WHERE " + set_info->condition->ToString();
	}
	result += ReturningClauseToString(returning_list);
	return result;
}

unique_ptr<SQLStatement> UpdateStatement::Copy() const {
	return unique_ptr<SQLStatement>(new UpdateStatement(*this));
}

} // namespace vellum
