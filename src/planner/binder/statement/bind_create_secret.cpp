// CREATE SECRET: the secret's expressions are evaluated here, once, and the secret manager checks
// the result against the secret types it knows.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/secret/secret_manager.hpp"
#include "vellum/parser/parsed_data/create_secret_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"

namespace vellum {

namespace {

Value EvaluateSecretExpression(ClientContext &context, ConstantBinder &binder, unique_ptr<ParsedExpression> &expr) {
	auto bound = binder.Bind(expr);
	if (bound->HasParameter()) {
		throw InvalidInputException("Create Secret expressions can not have parameters!");
	}
	return ExpressionExecutor::EvaluateScalar(context, *bound);
}

vector<std::string> ScopeEntries(const Value &scope) {
	vector<std::string> result;
	if (scope.type().id() == LogicalTypeId::VARCHAR) {
		result.push_back(scope.ToString());
	} else if (scope.type() == LogicalType::LIST(LogicalType::VARCHAR)) {
		for (auto &element : ListValue::GetChildren(scope)) {
			result.push_back(element.ToString());
		}
	} else if (scope.type().InternalType() == PhysicalType::STRUCT) {
		for (auto &field : StructValue::GetChildren(scope)) {
			if (field.type().id() != LogicalTypeId::VARCHAR) {
				throw InvalidInputException(
				    "Invalid input to scope parameter of create secret: only struct of VARCHARs is allowed");
			}
			result.push_back(field.ToString());
		}
	} else {
		throw InvalidInputException("Create Secret scope must be of type VARCHAR or LIST(VARCHAR)");
	}
	return result;
}

} // namespace

BoundStatement Binder::BindCreateSecret(CreateStatement &stmt) {
	auto &info = stmt.info->Cast<CreateSecretInfo>();
	auto transaction = CatalogTransaction::GetSystemCatalogTransaction(context);
	GetStatementProperties().return_type = StatementReturnType::QUERY_RESULT;

	ConstantBinder binder(*this, context, "Secret Parameter");
	CreateSecretInput input;
	if (info.provider) {
		input.provider = StringUtil::Lower(EvaluateSecretExpression(context, binder, info.provider).ToString());
	}
	if (info.type) {
		input.type = StringUtil::Lower(EvaluateSecretExpression(context, binder, info.type).ToString());
	}
	if (info.scope) {
		input.scope = ScopeEntries(EvaluateSecretExpression(context, binder, info.scope));
	}
	for (auto &option : info.options) {
		auto value = EvaluateSecretExpression(context, binder, option.second);
		// a name given twice keeps its first value
		input.options.emplace(option.first, std::move(value));
	}
	input.storage_type = info.storage_type;
	input.name = info.name;
	input.on_conflict = info.on_conflict;
	input.persist_type = info.persist_type;
	return SecretManager::Get(context).BindCreateSecret(transaction, input);
}

} // namespace vellum
