#include "vellum/planner/operator/logical_explain.hpp"

namespace vellum {

LogicalExplain::LogicalExplain(unique_ptr<LogicalOperator> plan, ExplainType explain_type_p,
                               ExplainFormat explain_format_p)
    : LogicalOperator(TYPE), explain_type(explain_type_p), explain_format(explain_format_p) {
	children.push_back(std::move(plan));
}

vector<ColumnBinding> LogicalExplain::GetColumnBindings() {
	return {ColumnBinding(0, 0), ColumnBinding(0, 1)};
}

idx_t LogicalExplain::EstimateCardinality(ClientContext &context) {
	return 3;
}

void LogicalExplain::ResolveTypes() {
	types = {LogicalType::VARCHAR, LogicalType::VARCHAR};
}

} // namespace vellum
