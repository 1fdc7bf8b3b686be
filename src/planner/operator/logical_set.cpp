#include "vellum/planner/operator/logical_set.hpp"

namespace vellum {

LogicalSet::LogicalSet(std::string name_p, Value value_p, SetScope scope_p)
    : LogicalOperator(TYPE), name(std::move(name_p)), value(std::move(value_p)), scope(scope_p) {}

idx_t LogicalSet::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalSet::ResolveTypes() {
	types = {LogicalType::BOOLEAN};
}

LogicalReset::LogicalReset(std::string name_p, SetScope scope_p)
    : LogicalOperator(TYPE), name(std::move(name_p)), scope(scope_p) {}

idx_t LogicalReset::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalReset::ResolveTypes() {
	types = {LogicalType::BOOLEAN};
}

} // namespace vellum
