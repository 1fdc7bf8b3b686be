#include "vellum/planner/planner.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator_extension.hpp"
#include "vellum/planner/subquery/flatten_dependent_join.hpp"

namespace vellum {

namespace {

//! ParserException when the plan has a chain of more than `limit` operators.
void CheckTreeDepth(const LogicalOperator &op, idx_t max_depth, idx_t depth = 0) {
	if (depth >= max_depth) {
		throw ParserException("Maximum tree depth of %lld exceeded in logical planner",
		                      static_cast<int64_t>(max_depth));
	}
	for (auto &child : op.children) {
		CheckTreeDepth(*child, max_depth, depth + 1);
	}
}

bool IsResolved(const LogicalType &type) {
	return type.id() != LogicalTypeId::INVALID && type.id() != LogicalTypeId::UNKNOWN;
}

} // namespace

Planner::Planner(ClientContext &context_p) : binder(Binder::CreateBinder(context_p)), context(context_p) {}

Planner::~Planner() = default;

void Planner::CreatePlan(SQLStatement &statement) {
	auto parameter_count = statement.named_param_map.size();
	BoundParameterMap bound_parameters(parameter_data);
	// the binder refers to the map only while this call runs, operator extensions included
	struct ParameterGuard {
		Binder &binder;
		~ParameterGuard() { binder.parameters = nullptr; }
	} guard{*binder};
	binder->parameters = &bound_parameters;
	bool parameters_resolved = true;
	try {
		auto bound_statement = binder->Bind(statement);

		names = bound_statement.names;
		types = bound_statement.types;
		plan = std::move(bound_statement.plan);

		auto max_tree_depth = ClientConfig::GetConfig(context).max_expression_depth;
		CheckTreeDepth(*plan, max_tree_depth);
		plan = FlattenDependentJoins::DecorrelateIndependent(*binder, std::move(plan));
	} catch (const std::exception &ex) {
		ErrorData error(ex);
		plan = nullptr;
		if (error.Type() == ExceptionType::PARAMETER_NOT_RESOLVED) {
			names = {"unknown"};
			types = {LogicalType(LogicalTypeId::UNKNOWN)};
			parameters_resolved = false;
		} else if (error.Type() == ExceptionType::INVALID) {
			throw;
		} else {
			bool planned = false;
			for (auto &extension : DBConfig::GetConfig(context).operator_extensions) {
				if (!extension->Bind) {
					continue;
				}
				auto bound_statement = extension->Bind(context, *binder, extension->operator_info.get(), statement);
				if (bound_statement.plan) {
					names = bound_statement.names;
					types = bound_statement.types;
					plan = std::move(bound_statement.plan);
					planned = true;
					break;
				}
			}
			if (!planned) {
				throw;
			}
		}
	}
	properties = binder->GetStatementProperties();
	properties.parameter_count = parameter_count;
	properties.bound_all_parameters = parameters_resolved && !bound_parameters.rebind;

	VerifyPlan(context, plan, bound_parameters.GetParametersPtr());

	for (auto &entry : bound_parameters.GetParameters()) {
		auto &parameter = entry.second;
		if (!IsResolved(parameter->return_type)) {
			properties.bound_all_parameters = false;
			continue;
		}
		// the same object the plan's parameter expressions hold: a value stored later through
		// the map is the one they see
		parameter->value = Value(parameter->return_type);
		value_map[entry.first] = parameter;
	}
}

void Planner::CreatePlan(unique_ptr<SQLStatement> statement) {
	switch (statement->type) {
	case StatementType::SELECT_STATEMENT:
	case StatementType::INSERT_STATEMENT:
	case StatementType::UPDATE_STATEMENT:
	case StatementType::CREATE_STATEMENT:
	case StatementType::DELETE_STATEMENT:
	case StatementType::PREPARE_STATEMENT:
	case StatementType::EXECUTE_STATEMENT:
	case StatementType::ALTER_STATEMENT:
	case StatementType::TRANSACTION_STATEMENT:
	case StatementType::COPY_STATEMENT:
	case StatementType::EXPLAIN_STATEMENT:
	case StatementType::DROP_STATEMENT:
	case StatementType::EXPORT_STATEMENT:
	case StatementType::PRAGMA_STATEMENT:
	case StatementType::VACUUM_STATEMENT:
	case StatementType::CALL_STATEMENT:
	case StatementType::SET_STATEMENT:
	case StatementType::LOAD_STATEMENT:
	case StatementType::RELATION_STATEMENT:
	case StatementType::EXTENSION_STATEMENT:
	case StatementType::LOGICAL_PLAN_STATEMENT:
	case StatementType::ATTACH_STATEMENT:
	case StatementType::DETACH_STATEMENT:
	case StatementType::COPY_DATABASE_STATEMENT:
	case StatementType::UPDATE_EXTENSIONS_STATEMENT:
	case StatementType::MERGE_INTO_STATEMENT:
		CreatePlan(*statement);
		break;
	default:
		throw NotImplementedException("Cannot plan statement of type %s!", StatementTypeToString(statement->type));
	}
}

shared_ptr<PreparedStatementData> Planner::PrepareSQLStatement(unique_ptr<SQLStatement> statement) {
	// binding may change the statement: the prepared form keeps it as it was
	auto copied_statement = statement->Copy();
	CreatePlan(std::move(statement));
	auto prepared = make_shared_ptr<PreparedStatementData>(copied_statement->type);
	prepared->parsed_statement = std::move(copied_statement);
	prepared->names = names;
	prepared->types = types;
	prepared->parameter_map = std::move(value_map);
	prepared->properties = properties;
	return prepared;
}

void Planner::VerifyPlan(ClientContext &context, unique_ptr<LogicalOperator> &op,
                         optional_ptr<bound_parameter_map_t> map) {
	if (!op || !ClientConfig::GetConfig(context).verify_serializer || !OperatorSupportsSerialization(*op)) {
		return;
	}
	try {
		MemoryStream stream(Allocator::Get(context), 512);
		SerializationOptions options;
		auto &config = DBConfig::GetConfig(context);
		if (config.options.serialization_compatibility.manually_set) {
			options.compatibility = config.options.serialization_compatibility;
		} else {
			options.compatibility = SerializationCompatibility::Latest();
		}
		BinarySerializer serializer(stream, options);
		serializer.OnObjectBegin();
		op->Serialize(serializer);
		serializer.OnObjectEnd();
		stream.Rewind();
		bound_parameter_map_t parameters;
		auto new_plan = BinaryDeserializer::Deserialize<LogicalOperator>(stream, context, parameters);
		if (map) {
			*map = std::move(parameters);
		}
		op = std::move(new_plan);
	} catch (const std::exception &ex) {
		ErrorData error(ex);
		if (error.Type() != ExceptionType::NOT_IMPLEMENTED) {
			throw;
		}
		// a part that cannot be serialized yet: the plan stays as bound, unverified
	}
}

} // namespace vellum
