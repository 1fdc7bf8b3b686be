#include "vellum/common/string_util.hpp"
#include "vellum/parser/statement/logical_plan_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! The largest table index any operator of the plan introduces; 0 for none.
idx_t GetMaxTableIndex(const LogicalOperator &op) {
	idx_t result = 0;
	for (auto &child : op.children) {
		result = std::max(result, GetMaxTableIndex(*child));
	}
	for (auto index : op.GetTableIndex()) {
		result = std::max(result, index);
	}
	return result;
}

} // namespace

BoundStatement Binder::Bind(LogicalPlanStatement &stmt) {
	BoundStatement result;
	result.types = stmt.plan->types;
	for (idx_t i = 0; i < result.types.size(); i++) {
		result.names.push_back(StringUtil::Format("col%d", i));
	}
	result.plan = std::move(stmt.plan);

	auto &properties = GetStatementProperties();
	properties.allow_stream_result = true;
	properties.return_type = StatementReturnType::QUERY_RESULT;

	if (parent) {
		throw InternalException("LogicalPlanStatement should be bound in root binder");
	}
	// operators bound later must not reuse a table index of the adopted plan
	bound_tables = GetMaxTableIndex(*result.plan) + 1;
	return result;
}

} // namespace vellum
