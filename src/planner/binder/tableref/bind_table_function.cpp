// A table function call in FROM (range(10), read_csv('x.csv', header := true)): the catalog
// entry is looked up, the arguments become constants (or an input subquery), an overload is
// chosen and the call is bound into its logical operator by BindTableFunctionInternal.

#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/query_error_context.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/expression_binder/table_function_binder.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/tableref/bound_subqueryref.hpp"
#include "vellum/planner/tableref/bound_table_function.hpp"

#include <algorithm>

namespace vellum {

BoundTableFunction::BoundTableFunction(unique_ptr<LogicalOperator> get_p)
    : BoundTableRef(TableReferenceType::TABLE_FUNCTION), get(std::move(get_p)) {}

BoundTableFunction::~BoundTableFunction() = default;

namespace {

enum class TableFunctionBindType { STANDARD, TABLE_IN_OUT, TABLE_PARAMETER };

//! How the arguments of a call are bound, from the arguments and the overloads on offer.
TableFunctionBindType GetBindType(TableFunctionCatalogEntry &entry,
                                  const vector<unique_ptr<ParsedExpression>> &expressions) {
	bool all_scalar = true;
	for (auto &expression : expressions) {
		if (!expression->IsScalar()) {
			all_scalar = false;
			break;
		}
	}
	if (all_scalar) {
		return TableFunctionBindType::STANDARD;
	}
	bool has_table_parameter = false;
	bool has_in_out = false;
	bool has_standard = false;
	for (auto &function : entry.functions.functions) {
		for (auto &argument : function.arguments) {
			if (argument.id() == LogicalTypeId::TABLE) {
				has_table_parameter = true;
			}
		}
		if (function.in_out_function) {
			has_in_out = true;
		} else if (function.function || function.bind_replace || function.bind_operator) {
			has_standard = true;
		} else {
			throw InternalException("Function \"%s\" has neither in_out_function nor function defined", entry.name);
		}
	}
	if (has_table_parameter) {
		if (entry.functions.Size() > 1) {
			throw InternalException(
			    "Function \"%s\" has a TABLE parameter, and multiple function overloads - this is not supported",
			    entry.name);
		}
		return TableFunctionBindType::TABLE_PARAMETER;
	}
	if (has_in_out && has_standard) {
		throw InternalException("Function \"%s\" is both an in_out_function and a table function", entry.name);
	}
	return has_in_out ? TableFunctionBindType::TABLE_IN_OUT : TableFunctionBindType::STANDARD;
}

//! The declared type of argument `index`: a declared parameter, else the varargs type.
const LogicalType &TargetType(const TableFunction &function, idx_t index) {
	return index < function.arguments.size() ? function.arguments[index] : function.varargs;
}

bool IsUncastTarget(const LogicalType &type) {
	return type.id() == LogicalTypeId::ANY || type.id() == LogicalTypeId::POINTER ||
	       type.id() == LogicalTypeId::LIST;
}

} // namespace

void Binder::BindTableInTableOutFunction(vector<unique_ptr<ParsedExpression>> &expressions,
                                         unique_ptr<BoundSubqueryRef> &subquery) {
	auto binder = Binder::CreateBinder(context, this);
	binder->SetCanContainNulls(true);
	auto select_node = make_uniq<SelectNode>();
	select_node->select_list = std::move(expressions);
	select_node->from_table = make_uniq<EmptyTableRef>();
	auto node = binder->BindNode(*select_node);
	subquery = make_uniq<BoundSubqueryRef>(binder, std::move(node));
	// outer columns named in the arguments of a LATERAL call become correlated columns here
	MoveCorrelatedExpressions(*binder);
}

bool Binder::BindTableFunctionParameters(TableFunctionCatalogEntry &table_function,
                                         vector<unique_ptr<ParsedExpression>> &expressions,
                                         vector<LogicalType> &arguments, vector<Value> &parameters,
                                         case_insensitive_map_t<Value> &named_parameters,
                                         unique_ptr<BoundSubqueryRef> &subquery, ErrorData &error) {
	auto bind_type = GetBindType(table_function, expressions);
	if (bind_type == TableFunctionBindType::TABLE_IN_OUT) {
		BindTableInTableOutFunction(expressions, subquery);
		arguments = subquery->subquery->types;
		return true;
	}
	bool seen_named = false;
	for (auto &child : expressions) {
		std::string parameter_name;
		if (child->GetExpressionType() == ExpressionType::COMPARE_EQUAL) {
			auto &comparison = child->Cast<ComparisonExpression>();
			if (comparison.left->GetExpressionType() == ExpressionType::COLUMN_REF) {
				auto &column = comparison.left->Cast<ColumnRefExpression>();
				if (!column.IsQualified()) {
					parameter_name = column.GetColumnName();
					child = std::move(comparison.right);
				}
			}
		}
		if (parameter_name.empty() && !child->alias.empty()) {
			parameter_name = child->alias;
		}
		if (bind_type == TableFunctionBindType::TABLE_PARAMETER &&
		    child->GetExpressionType() == ExpressionType::SUBQUERY) {
			auto &functions = table_function.functions;
			if (functions.Size() != 1 || functions.GetFunctionByOffset(0).arguments.empty()) {
				throw BinderException("Only table-in-out functions can have subquery parameters - %s only accepts "
				                      "constant parameters",
				                      table_function.name);
			}
			if (subquery) {
				error = ErrorData(ExceptionType::INVALID, "Table function can have at most one subquery parameter");
				return false;
			}
			auto binder = Binder::CreateBinder(context, this);
			binder->SetCanContainNulls(true);
			auto &subquery_expression = child->Cast<SubqueryExpression>();
			auto node = binder->BindNode(*subquery_expression.subquery->node);
			subquery = make_uniq<BoundSubqueryRef>(binder, std::move(node));
			MoveCorrelatedExpressions(*binder);
			arguments.emplace_back(LogicalTypeId::TABLE);
			parameters.emplace_back(Value());
			continue;
		}

		TableFunctionBinder binder(*this, context, table_function.name, "Table function");
		LogicalType sql_type;
		auto expression = binder.Bind(child, &sql_type);
		if (expression->HasParameter()) {
			throw ParameterNotResolvedException();
		}
		if (!expression->IsScalar()) {
			throw InternalException("Table function requires a constant parameter");
		}
		auto constant = ExpressionExecutor::EvaluateScalar(context, *expression, true);
		if (!parameter_name.empty()) {
			named_parameters[parameter_name] = std::move(constant);
			seen_named = true;
			continue;
		}
		if (seen_named) {
			error = ErrorData(ExceptionType::INVALID, "Unnamed parameters cannot come after named parameters");
			return false;
		}
		arguments.emplace_back(constant.IsNull() ? LogicalType::SQLNULL : sql_type);
		parameters.emplace_back(std::move(constant));
	}
	return true;
}

void Binder::BindNamedParameters(named_parameter_type_map_t &types, case_insensitive_map_t<Value> &values,
                                 QueryErrorContext &error_context, const std::string &function_name) {
	for (auto &entry : values) {
		auto found = types.find(entry.first);
		if (found == types.end()) {
			std::string candidates;
			if (types.empty()) {
				candidates = "Function does not accept any named parameters.";
			} else {
				vector<std::string> lines;
				for (auto &candidate : types) {
					lines.push_back("    " + candidate.first + " " + candidate.second.ToString() + "\n");
				}
				std::sort(lines.begin(), lines.end());
				candidates = "Candidates:\n";
				for (auto &line : lines) {
					candidates += line;
				}
			}
			throw BinderException(error_context, "Invalid named parameter \"%s\" for function %s\n%s", entry.first,
			                      function_name, candidates);
		}
		if (found->second.id() != LogicalTypeId::ANY) {
			entry.second = entry.second.DefaultCastAs(found->second);
		}
	}
}

unique_ptr<BoundTableRef> Binder::Bind(TableFunctionRef &ref) {
	QueryErrorContext error_context(ref.query_location);
	if (!ref.function || ref.function->GetExpressionType() != ExpressionType::FUNCTION) {
		throw InternalException("Table function reference without a function call");
	}
	auto &call = ref.function->Cast<FunctionExpression>();
	std::string catalog = call.catalog;
	std::string schema = call.schema;
	BindSchemaOrCatalog(catalog, schema);
	EntryLookupInfo lookup(CatalogType::TABLE_FUNCTION_ENTRY, call.function_name, error_context);
	auto entry = GetCatalogEntry(catalog, schema, lookup, OnEntryNotFound::THROW_EXCEPTION);
	if (entry->type == CatalogType::TABLE_MACRO_ENTRY) {
		throw NotImplementedException("Binding calls of the table macro \"%s\" is not implemented yet",
		                              call.function_name);
	}
	auto &function_entry = entry->Cast<TableFunctionCatalogEntry>();

	vector<LogicalType> arguments;
	vector<Value> parameters;
	named_parameter_map_t named_parameters;
	unique_ptr<BoundSubqueryRef> subquery;
	ErrorData error;
	if (!BindTableFunctionParameters(function_entry, call.children, arguments, parameters, named_parameters,
	                                 subquery, error)) {
		error.AddQueryLocation(ref);
		error.Throw();
	}

	FunctionBinder function_binder(*this);
	auto best = function_binder.BindFunction(function_entry.name, function_entry.functions, arguments, error);
	if (!best.IsValid()) {
		error.AddQueryLocation(ref);
		error.Throw();
	}
	auto table_function = function_entry.functions.GetFunctionByOffset(best.GetIndex());
	BindNamedParameters(table_function.named_parameters, named_parameters, error_context, table_function.name);

	vector<LogicalType> input_table_types;
	vector<std::string> input_table_names;
	if (subquery) {
		input_table_types = subquery->subquery->types;
		input_table_names = subquery->subquery->names;
	} else if (table_function.in_out_function) {
		for (auto &parameter : parameters) {
			input_table_types.push_back(parameter.type());
			input_table_names.emplace_back();
		}
	}
	for (idx_t i = 0; i < arguments.size(); i++) {
		auto &target = TargetType(table_function, i);
		if (!parameters.empty()) {
			if (!IsUncastTarget(target) && target.id() != LogicalTypeId::TABLE) {
				parameters[i] = parameters[i].CastAs(context, target);
			}
		} else if (subquery) {
			if (!IsUncastTarget(target) && i < input_table_types.size()) {
				input_table_types[i] = target;
			}
		}
	}

	unique_ptr<LogicalOperator> get;
	try {
		get = BindTableFunctionInternal(table_function, ref, std::move(parameters), std::move(named_parameters),
		                                std::move(input_table_types), std::move(input_table_names));
	} catch (std::exception &ex) {
		ErrorData located(ex);
		located.AddQueryLocation(ref);
		located.Throw();
	}
	auto result = make_uniq<BoundTableFunction>(std::move(get));
	result->subquery = std::move(subquery);
	return std::move(result);
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundTableFunction &ref) {
	if (!ref.subquery) {
		return std::move(ref.get);
	}
	auto input = CreatePlan(*ref.subquery);
	// the input goes under the deepest operator: the get sits below any ordinality wrapper
	reference<LogicalOperator> node(*ref.get);
	while (!node.get().children.empty()) {
		if (node.get().children.size() != 1) {
			throw InternalException(
			    "Binder::CreatePlan<BoundTableFunction>: linear path expected, but found node with %d children",
			    node.get().children.size());
		}
		node = *node.get().children[0];
	}
	node.get().children.push_back(std::move(input));
	return std::move(ref.get);
}

} // namespace vellum
