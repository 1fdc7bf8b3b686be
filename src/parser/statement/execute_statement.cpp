#include "vellum/parser/statement/execute_statement.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

ExecuteStatement::ExecuteStatement() : SQLStatement(TYPE) {}

ExecuteStatement::~ExecuteStatement() = default;

ExecuteStatement::ExecuteStatement(const ExecuteStatement &other) : SQLStatement(other), name(other.name) {
	for (auto &entry : other.named_values) {
		named_values.insert(std::make_pair(entry.first, entry.second->Copy()));
	}
}

std::string ExecuteStatement::ToString() const {
	std::string result = "EXECUTE " + name;
	if (!named_values.empty()) {
		result += "(";
		bool first = true;
		for (auto &entry : named_values) {
			if (!first) {
				result += ", ";
			}
			first = false;
			result += StringUtil::Format("\"%s\" := %s", entry.first, entry.second->ToString());
		}
		result += ")";
	}
	return result + ";";
}

unique_ptr<SQLStatement> ExecuteStatement::Copy() const {
	return unique_ptr<SQLStatement>(new ExecuteStatement(*this));
}

} // namespace vellum
