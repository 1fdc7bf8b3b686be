// ATTACH and DETACH.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/parser/statement/attach_statement.hpp"
#include "vellum/parser/statement/detach_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder/table_function_binder.hpp"
#include "vellum/planner/operator/logical_simple.hpp"

namespace vellum {

BoundStatement Binder::Bind(AttachStatement &stmt) {
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};

	auto &info = *stmt.info;
	// the option values must be known before the database is opened
	TableFunctionBinder option_binder(*this, context, "Attach", "Attach parameter");
	for (auto &option : info.parsed_options) {
		auto bound = option_binder.Bind(option.second);
		auto value = ExpressionExecutor::EvaluateScalar(context, *bound, true);
		if (value.IsNull()) {
			throw BinderException("NULL is not supported as a valid option for ATTACH option \"" + option.first +
			                      "\"");
		}
		info.options[option.first] = std::move(value);
	}
	info.parsed_options.clear();

	result.plan = make_uniq<LogicalSimple>(LogicalOperatorType::LOGICAL_ATTACH, std::move(stmt.info));
	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::NOTHING;
	return result;
}

BoundStatement Binder::Bind(DetachStatement &stmt) {
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = make_uniq<LogicalSimple>(LogicalOperatorType::LOGICAL_DETACH, std::move(stmt.info));
	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace vellum
