#include "vellum/planner/operator/logical_simple.hpp"

#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

namespace vellum {

LogicalSimple::LogicalSimple(LogicalOperatorType type, unique_ptr<ParseInfo> info_p)
    : LogicalOperator(type), info(std::move(info_p)) {}

LogicalSimple::~LogicalSimple() = default;

idx_t LogicalSimple::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalSimple::ResolveTypes() {
	types.emplace_back(LogicalType::BOOLEAN);
}

void LogicalSimple::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "info", info);
}

} // namespace vellum
