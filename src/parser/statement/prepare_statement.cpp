#include "vellum/parser/statement/prepare_statement.hpp"

namespace vellum {

PrepareStatement::PrepareStatement() : SQLStatement(TYPE) {}

PrepareStatement::~PrepareStatement() = default;

PrepareStatement::PrepareStatement(const PrepareStatement &other)
    : SQLStatement(other), statement(other.statement->Copy()), name(other.name) {}

std::string PrepareStatement::ToString() const {
	return "PREPARE " + name + " AS " + statement->ToString();
}

unique_ptr<SQLStatement> PrepareStatement::Copy() const {
	return unique_ptr<SQLStatement>(new PrepareStatement(*this));
}

} // namespace vellum
