#include "vellum/planner/operator/logical_pragma.hpp"

namespace vellum {

LogicalPragma::LogicalPragma(unique_ptr<BoundPragmaInfo> info_p) : LogicalOperator(TYPE), info(std::move(info_p)) {}

idx_t LogicalPragma::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalPragma::ResolveTypes() {
	types = {LogicalType::BOOLEAN};
}

} // namespace vellum
