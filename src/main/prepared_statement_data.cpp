#include "vellum/main/prepared_statement_data.hpp"

#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

namespace vellum {

PreparedStatementData::PreparedStatementData(StatementType type) : statement_type(type) {}

PreparedStatementData::~PreparedStatementData() = default;

} // namespace vellum
