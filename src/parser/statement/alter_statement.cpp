#include "vellum/parser/statement/alter_statement.hpp"

namespace vellum {

AlterStatement::AlterStatement() : SQLStatement(TYPE) {}

AlterStatement::AlterStatement(unique_ptr<AlterInfo> info_p) : SQLStatement(TYPE), info(std::move(info_p)) {}

AlterStatement::~AlterStatement() = default;

AlterStatement::AlterStatement(const AlterStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string AlterStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> AlterStatement::Copy() const {
	return unique_ptr<SQLStatement>(new AlterStatement(*this));
}

} // namespace vellum
