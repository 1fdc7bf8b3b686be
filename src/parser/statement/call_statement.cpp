#include "vellum/parser/statement/call_statement.hpp"

namespace vellum {

CallStatement::CallStatement() : SQLStatement(TYPE) {}

CallStatement::~CallStatement() = default;

CallStatement::CallStatement(const CallStatement &other) : SQLStatement(other), function(other.function->Copy()) {}

std::string CallStatement::ToString() const {
	return "CALL " + function->ToString() + ";";
}

unique_ptr<SQLStatement> CallStatement::Copy() const {
	return unique_ptr<SQLStatement>(new CallStatement(*this));
}

} // namespace vellum
