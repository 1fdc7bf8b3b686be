#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

BoundStatement Binder::Bind(SelectStatement &stmt) {
	auto &properties = GetStatementProperties();
	properties.allow_stream_result = true;
	properties.return_type = StatementReturnType::QUERY_RESULT;
	return Bind(*stmt.node);
}

} // namespace vellum
