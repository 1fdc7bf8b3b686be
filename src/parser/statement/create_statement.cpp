#include "vellum/parser/statement/create_statement.hpp"

namespace vellum {

CreateStatement::CreateStatement() : SQLStatement(TYPE) {}

CreateStatement::~CreateStatement() = default;

CreateStatement::CreateStatement(const CreateStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string CreateStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> CreateStatement::Copy() const {
	return unique_ptr<SQLStatement>(new CreateStatement(*this));
}

} // namespace vellum
