#include "vellum/planner/operator/logical_prepare.hpp"

#include "vellum/main/prepared_statement_data.hpp"

namespace vellum {

LogicalPrepare::LogicalPrepare(std::string name_p, shared_ptr<PreparedStatementData> prepared_p,
                               unique_ptr<LogicalOperator> logical_plan)
    : LogicalOperator(TYPE), name(std::move(name_p)), prepared(std::move(prepared_p)) {
	if (logical_plan) {
		children.push_back(std::move(logical_plan));
	}
}

LogicalPrepare::~LogicalPrepare() = default;

idx_t LogicalPrepare::EstimateCardinality(ClientContext &context) {
	return 1;
}

bool LogicalPrepare::RequireOptimizer() const {
	// the prepared plan is optimized like any other statement's
	return !children.empty() && children[0]->RequireOptimizer();
}

void LogicalPrepare::ResolveTypes() {
	types = {LogicalType::BOOLEAN};
}

LogicalExecute::LogicalExecute(shared_ptr<PreparedStatementData> prepared_p)
    : LogicalOperator(TYPE), prepared(std::move(prepared_p)) {
	types = prepared->types;
}

LogicalExecute::~LogicalExecute() = default;

vector<ColumnBinding> LogicalExecute::GetColumnBindings() {
	vector<ColumnBinding> result;
	for (idx_t i = 0; i < types.size(); i++) {
		result.emplace_back(0, i);
	}
	return result;
}

void LogicalExecute::ResolveTypes() {
	types = prepared->types;
}

} // namespace vellum
