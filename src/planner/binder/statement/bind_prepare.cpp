#include "vellum/common/helper.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/statement/prepare_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_prepare.hpp"
#include "vellum/planner/planner.hpp"

namespace vellum {

BoundStatement Binder::Bind(PrepareStatement &stmt) {
	Planner prepared_planner(context);
	auto prepared_data = prepared_planner.PrepareSQLStatement(std::move(stmt.statement));
	// a statement whose parameters could not all be typed has no plan: every EXECUTE plans it
	auto prepare = make_uniq<LogicalPrepare>(stmt.name, std::move(prepared_data), std::move(prepared_planner.plan));

	auto &properties = GetStatementProperties();
	properties.parameter_count = 0;
	properties.requires_valid_transaction = false;
	properties.allow_stream_result = false;
	properties.bound_all_parameters = true;
	properties.return_type = StatementReturnType::NOTHING;

	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = std::move(prepare);
	return result;
}

} // namespace vellum
