#include "vellum/parser/statement/vacuum_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

VacuumStatement::VacuumStatement(const VacuumOptions &options) : SQLStatement(TYPE), info(make_uniq<VacuumInfo>(options)) {}

VacuumStatement::~VacuumStatement() = default;

VacuumStatement::VacuumStatement(const VacuumStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string VacuumStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> VacuumStatement::Copy() const {
	return unique_ptr<SQLStatement>(new VacuumStatement(*this));
}

} // namespace vellum
