#include "vellum/common/helper.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_explain.hpp"

namespace vellum {

BoundStatement Binder::Bind(ExplainStatement &stmt) {
	// the inner statement records its own properties; EXPLAIN only changes what it returns
	auto inner = Bind(*stmt.stmt);
	auto logical_plan_unopt = inner.plan->ToString(stmt.explain_format);
	auto explain = make_uniq<LogicalExplain>(std::move(inner.plan), stmt.explain_type, stmt.explain_format);
	explain->logical_plan_unopt = std::move(logical_plan_unopt);

	BoundStatement result;
	result.plan = std::move(explain);
	result.names = {"explain_key", "explain_value"};
	result.types = {LogicalType::VARCHAR, LogicalType::VARCHAR};
	GetStatementProperties().return_type = StatementReturnType::QUERY_RESULT;
	return result;
}

} // namespace vellum
