#include "vellum/planner/operator/logical_vacuum.hpp"

namespace vellum {

LogicalVacuum::LogicalVacuum(unique_ptr<VacuumInfo> info_p) : LogicalOperator(TYPE), info(std::move(info_p)) {}

void LogicalVacuum::SetTable(TableCatalogEntry &table_p) {
	table = &table_p;
}

idx_t LogicalVacuum::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalVacuum::ResolveTypes() {
	types = {LogicalType::BOOLEAN};
}

} // namespace vellum
