#include "vellum/parser/statement/detach_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

DetachStatement::DetachStatement() : SQLStatement(TYPE) {}

DetachStatement::~DetachStatement() = default;

DetachStatement::DetachStatement(const DetachStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string DetachStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> DetachStatement::Copy() const {
	return unique_ptr<SQLStatement>(new DetachStatement(*this));
}

} // namespace vellum
