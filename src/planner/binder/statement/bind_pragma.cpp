#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/pragma_function_catalog_entry.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/parser/parsed_data/pragma_info.hpp"
#include "vellum/parser/query_error_context.hpp"
#include "vellum/parser/statement/pragma_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"
#include "vellum/planner/operator/logical_pragma.hpp"
#include "vellum/planner/parsed_data/bound_pragma_info.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! Checks the named values against the parameters the function declares and casts each to
//! its declared type (ANY keeps the value's own type).
void BindPragmaNamedParameters(const PragmaFunction &function, case_insensitive_map_t<Value> &values) {
	for (auto &value : values) {
		auto entry = function.named_parameters.find(value.first);
		if (entry == function.named_parameters.end()) {
			std::string candidates;
			if (function.named_parameters.empty()) {
				candidates = "Function does not accept any named parameters.";
			} else {
				vector<std::string> lines;
				for (auto &parameter : function.named_parameters) {
					lines.push_back("    " + parameter.first + " " + parameter.second.ToString());
				}
				std::sort(lines.begin(), lines.end());
				candidates = "Candidates:";
				for (auto &line : lines) {
					candidates += "\n" + line;
				}
			}
			throw BinderException("Invalid named parameter \"%s\" for function %s\n%s", value.first, function.name,
			                      candidates);
		}
		if (entry->second.id() != LogicalTypeId::ANY) {
			value.second = value.second.DefaultCastAs(entry->second);
		}
	}
}

} // namespace

unique_ptr<BoundPragmaInfo> Binder::BindPragma(PragmaInfo &info, QueryErrorContext error_context) {
	vector<Value> parameters;
	case_insensitive_map_t<Value> named_parameters;
	ConstantBinder constant_binder(*this, context, "PRAGMA value");
	for (auto &parameter : info.parameters) {
		auto bound = constant_binder.Bind(parameter);
		parameters.push_back(ExpressionExecutor::EvaluateScalar(context, *bound, true));
	}
	for (auto &entry : info.named_parameters) {
		auto bound = constant_binder.Bind(entry.second);
		named_parameters[entry.first] = ExpressionExecutor::EvaluateScalar(context, *bound, true);
	}

	auto entry = Catalog::GetEntry<PragmaFunctionCatalogEntry>(context, std::string(), "main", info.name,
	                                                            OnEntryNotFound::RETURN_NULL, error_context);
	if (!entry) {
		// say why: a table function of that name is the likely mix-up
		EntryLookupInfo table_function_lookup(CatalogType::TABLE_FUNCTION_ENTRY, info.name);
		auto table_function =
		    Catalog::GetEntry(context, std::string(), "main", table_function_lookup, OnEntryNotFound::RETURN_NULL);
		if (table_function) {
			throw CatalogException("Pragma Function with name %s does not exist, but a table function with the same "
			                       "name exists, try `CALL %s(...)`",
			                       info.name, info.name);
		}
		entry = Catalog::GetEntry<PragmaFunctionCatalogEntry>(context, std::string(), "main", info.name,
		                                                       OnEntryNotFound::THROW_EXCEPTION, error_context);
	}
	FunctionBinder function_binder(*this);
	ErrorData error;
	auto index = function_binder.BindFunction(entry->name, entry->functions, parameters, error);
	auto function = entry->functions.GetFunctionByOffset(index);
	BindPragmaNamedParameters(function, named_parameters);
	return make_uniq<BoundPragmaInfo>(std::move(function), std::move(parameters), std::move(named_parameters));
}

BoundStatement Binder::Bind(PragmaStatement &stmt) {
	QueryErrorContext error_context(stmt.statement_location);
	auto bound_info = BindPragma(*stmt.info, error_context);
	if (!bound_info->function.function) {
		throw BinderException("PRAGMA function does not have a function specified");
	}
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = make_uniq<LogicalPragma>(std::move(bound_info));
	GetStatementProperties().return_type = StatementReturnType::QUERY_RESULT;
	return result;
}

} // namespace vellum
