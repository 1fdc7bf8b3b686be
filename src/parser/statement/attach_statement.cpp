#include "vellum/parser/statement/attach_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

AttachStatement::AttachStatement() : SQLStatement(TYPE) {}

AttachStatement::~AttachStatement() = default;

AttachStatement::AttachStatement(const AttachStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string AttachStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> AttachStatement::Copy() const {
	return unique_ptr<SQLStatement>(new AttachStatement(*this));
}

} // namespace vellum
