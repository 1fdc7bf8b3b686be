#include "vellum/planner/operator/logical_simple.hpp"

namespace vellum {

LogicalSimple::LogicalSimple(LogicalOperatorType type, unique_ptr<ParseInfo> info_p)
    : LogicalOperator(type), info(std::move(info_p)) {}

idx_t LogicalSimple::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalSimple::ResolveTypes() {
	if (type == LogicalOperatorType::LOGICAL_UPDATE_EXTENSIONS) {
		types = vector<LogicalType>(5, LogicalType::VARCHAR);
	} else {
		types = {LogicalType::BOOLEAN};
	}
}

} // namespace vellum
