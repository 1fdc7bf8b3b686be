#include "vellum/parser/statement/delete_statement.hpp"

#include "vellum/parser/statement/returning_clause.hpp"

namespace vellum {

DeleteStatement::DeleteStatement() : SQLStatement(TYPE) {}

DeleteStatement::~DeleteStatement() = default;

DeleteStatement::DeleteStatement(const DeleteStatement &other)
    : SQLStatement(other), table(other.table->Copy()), cte_map(other.cte_map.Copy()) {
	if (other.condition) {
		condition = other.condition->Copy();
	}
	for (auto &using_clause : other.using_clauses) {
		using_clauses.push_back(using_clause->Copy());
	}
	for (auto &expression : other.returning_list) {
		returning_list.push_back(expression->Copy());
	}
}

std::string DeleteStatement::ToString() const {
	std::string result = cte_map.ToString();
	result += "DELETE FROM " + table->ToString();
	if (!using_clauses.empty()) {
		result += " USING ";
		for (idx_t i = 0; i < using_clauses.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += using_clauses[i]->ToString();
		}
	}
	if (condition) {
		result += " WHERE " + condition->ToString();
	}
	result += ReturningClauseToString(returning_list);
	return result;
}

unique_ptr<SQLStatement> DeleteStatement::Copy() const {
	return unique_ptr<SQLStatement>(new DeleteStatement(*this));
}

} // namespace vellum
