#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_context_state.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/statement/execute_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"
#include "vellum/planner/operator/logical_prepare.hpp"
#include "vellum/planner/planner.hpp"

namespace vellum {

namespace {

//! The value of one EXECUTE argument, typed as a literal would be so that binding the
//! statement with it behaves as if the value were written in its place.
BoundParameterData BindExecuteValue(ClientContext &context, Binder &binder, unique_ptr<ParsedExpression> &parsed) {
	ConstantBinder constant_binder(binder, context, "EXECUTE statement");
	auto is_constant = parsed->GetExpressionType() == ExpressionType::VALUE_CONSTANT;
	auto bound = constant_binder.Bind(parsed);
	if (!is_constant) {
		auto value = ExpressionExecutor::EvaluateScalar(context, *bound, true);
		auto type = value.type();
		return BoundParameterData(std::move(value), std::move(type));
	}
	if (bound->GetExpressionClass() != ExpressionClass::BOUND_CONSTANT) {
		throw InternalException("Failed to cast expression to type - expression type mismatch");
	}
	auto &value = bound->Cast<BoundConstantExpression>().value;
	auto &type = value.type();
	if (type.id() == LogicalTypeId::VARCHAR && StringType::GetCollation(type).empty()) {
		return BoundParameterData(value, LogicalType(LogicalTypeId::STRING_LITERAL));
	}
	if (type.IsIntegral()) {
		return BoundParameterData(value, LogicalType::INTEGER_LITERAL(value));
	}
	return BoundParameterData(value, type);
}

} // namespace

BoundStatement Binder::Bind(ExecuteStatement &stmt) {
	auto &client_data = ClientData::Get(context);
	auto entry = client_data.prepared_statements.find(stmt.name);
	if (entry == client_data.prepared_statements.end()) {
		throw BinderException("Prepared statement \"%s\" does not exist", stmt.name);
	}
	auto prepared = entry->second;
	auto &named_param_map = prepared->parsed_statement->named_param_map;

	// the values are keyed like the parameters: by position or by name
	case_insensitive_bound_parameter_data_t bind_values;
	for (auto &value : stmt.named_values) {
		bind_values[value.first] = BoundParameterData();
	}
	if (bind_values.size() < named_param_map.size()) {
		throw InvalidInputException(PreparedStatement::MissingValuesException(named_param_map, bind_values));
	}
	if (bind_values.size() > named_param_map.size()) {
		throw InvalidInputException(PreparedStatement::ExcessValuesException(named_param_map, bind_values));
	}
	for (auto &parameter : named_param_map) {
		if (bind_values.find(parameter.first) == bind_values.end()) {
			throw InvalidInputException(PreparedStatement::MissingValuesException(named_param_map, bind_values));
		}
	}

	// a binder of its own, so that the values leave nothing in this statement's properties
	auto value_binder = Binder::CreateBinder(context);
	value_binder->SetCanContainNulls(true);
	for (auto &value : stmt.named_values) {
		bind_values[value.first] = BindExecuteValue(context, *value_binder, value.second);
	}

	auto rebind = prepared->RequireRebind(context, &bind_values) ? RebindQueryInfo::ATTEMPT_REBIND
	                                                              : RebindQueryInfo::NO_REBIND;
	BindPreparedStatementCallbackInfo info(*prepared);
	for (auto &state : context.registered_state->States()) {
		// a state can ask for a rebind, never cancel one
		if (state->OnRebindPreparedStatement(context, info, rebind) == RebindQueryInfo::ATTEMPT_REBIND) {
			rebind = RebindQueryInfo::ATTEMPT_REBIND;
		}
	}

	unique_ptr<LogicalOperator> rebound_plan;
	if (rebind == RebindQueryInfo::ATTEMPT_REBIND) {
		Planner prepared_planner(context);
		for (auto &value : bind_values) {
			prepared_planner.parameter_data.emplace(value.first, value.second);
		}
		prepared = prepared_planner.PrepareSQLStatement(entry->second->parsed_statement->Copy());
		rebound_plan = std::move(prepared_planner.plan);
	}

	auto &properties = GetStatementProperties();
	properties.read_databases = prepared->properties.read_databases;
	properties.modified_databases = prepared->properties.modified_databases;
	properties.requires_valid_transaction = prepared->properties.requires_valid_transaction;
	properties.allow_stream_result = prepared->properties.allow_stream_result;
	properties.bound_all_parameters = prepared->properties.bound_all_parameters;
	properties.return_type = prepared->properties.return_type;
	properties.always_require_rebind = prepared->properties.always_require_rebind;
	properties.parameter_count = stmt.named_param_map.size();

	BoundStatement result;
	result.names = prepared->names;
	result.types = prepared->types;
	prepared->Bind(std::move(bind_values));
	auto execute = make_uniq<LogicalExecute>(std::move(prepared));
	if (rebound_plan) {
		execute->children.push_back(std::move(rebound_plan));
	}
	result.plan = std::move(execute);
	return result;
}

} // namespace vellum
