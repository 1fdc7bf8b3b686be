#include "vellum/parser/statement/copy_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

CopyStatement::CopyStatement() : SQLStatement(TYPE), info(make_uniq<CopyInfo>()) {}

CopyStatement::~CopyStatement() = default;

CopyStatement::CopyStatement(const CopyStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string CopyStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> CopyStatement::Copy() const {
	return unique_ptr<SQLStatement>(new CopyStatement(*this));
}

} // namespace vellum
