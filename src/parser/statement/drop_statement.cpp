#include "vellum/parser/statement/drop_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

DropStatement::DropStatement() : SQLStatement(TYPE), info(make_uniq<DropInfo>()) {}

DropStatement::~DropStatement() = default;

DropStatement::DropStatement(const DropStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string DropStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> DropStatement::Copy() const {
	return unique_ptr<SQLStatement>(new DropStatement(*this));
}

} // namespace vellum
