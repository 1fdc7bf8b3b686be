#include "vellum/parser/statement/extension_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_get.hpp"

namespace vellum {

BoundStatement Binder::Bind(ExtensionStatement &stmt) {
	auto parse_data = std::move(stmt.parse_data);
	auto plan_result = stmt.extension.plan_callback(stmt.extension.info.get(), context, std::move(parse_data));

	// the extension knows what its statement modifies; what it reads the scan below records
	auto &properties = GetStatementProperties();
	properties.modified_databases = plan_result.modified_databases;
	properties.requires_valid_transaction = plan_result.requires_valid_transaction;
	properties.return_type = plan_result.return_type;

	auto plan = BindTableFunction(plan_result.function, std::move(plan_result.parameters));
	auto &get = plan->Cast<LogicalGet>();

	BoundStatement result;
	result.names = get.names;
	result.types = get.returned_types;
	// every column the function returns is part of the result
	get.ClearColumnIds();
	for (idx_t i = 0; i < get.returned_types.size(); i++) {
		get.AddColumnId(i);
	}
	result.plan = std::move(plan);
	return result;
}

} // namespace vellum
