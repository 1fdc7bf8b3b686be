#include "vellum/parser/statement/load_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

LoadStatement::LoadStatement() : SQLStatement(TYPE) {}

LoadStatement::~LoadStatement() = default;

LoadStatement::LoadStatement(const LoadStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string LoadStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> LoadStatement::Copy() const {
	return unique_ptr<SQLStatement>(new LoadStatement(*this));
}

} // namespace vellum
