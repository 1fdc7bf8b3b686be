// A chosen table function overload with its constant arguments bound into the operator of the
// call: the function's bind callback names the columns, and the LogicalGet (or the plan a
// bind_operator or bind_replace callback builds instead) is registered in the bind context.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_window.hpp"

namespace vellum {

namespace {

//! The name under which the call's columns are reachable: the alias, else the function's name.
std::string BindingName(const TableFunctionRef &ref) {
	if (!ref.alias.empty()) {
		return ref.alias;
	}
	if (ref.function && ref.function->GetExpressionType() == ExpressionType::FUNCTION) {
		return ref.function->Cast<FunctionExpression>().function_name;
	}
	return std::string();
}

//! "ordinality", or "ordinality0", "ordinality1", ... when the function's columns or the
//! aliases take it already.
std::string OrdinalityName(const vector<std::string> &return_names, const vector<std::string> &aliases) {
	case_insensitive_set_t taken(return_names.begin(), return_names.end());
	taken.insert(aliases.begin(), aliases.end());
	std::string name = "ordinality";
	idx_t counter = 0;
	while (taken.find(name) != taken.end()) {
		name = "ordinality" + std::to_string(counter++);
	}
	return name;
}

//! The get numbered by a row_number() window, projected as its columns followed by the number.
unique_ptr<LogicalOperator> WrapWithOrdinality(Binder &binder, unique_ptr<LogicalGet> get,
                                               const TableFunctionRef &ref, const std::string &ordinality_name,
                                               vector<std::string> &return_names,
                                               vector<LogicalType> &return_types, const std::string &binding_name) {
	auto column_count = return_names.size();
	for (idx_t i = 0; i < column_count; i++) {
		get->AddColumnId(i);
	}
	auto binding_index = get->table_index;
	auto window_index = binder.GenerateTableIndex();
	auto window = make_uniq<LogicalWindow>(window_index);
	auto row_number =
	    make_uniq<BoundWindowExpression>(ExpressionType::WINDOW_ROW_NUMBER, LogicalType::BIGINT, nullptr, nullptr);
	row_number->start = WindowBoundary::UNBOUNDED_PRECEDING;
	row_number->end = WindowBoundary::CURRENT_ROW_ROWS;
	auto &aliases = ref.column_name_alias;
	row_number->alias = column_count < aliases.size() ? aliases[column_count] : ordinality_name;
	auto column_name = row_number->alias;
	window->expressions.push_back(std::move(row_number));
	window->children.push_back(std::move(get));

	vector<unique_ptr<Expression>> select_list;
	for (idx_t i = 0; i < column_count; i++) {
		select_list.push_back(make_uniq<BoundColumnRefExpression>(return_types[i], ColumnBinding(binding_index, i)));
	}
	select_list.push_back(make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(window_index, 0)));
	auto projection_index = binder.GenerateTableIndex();
	auto projection = make_uniq<LogicalProjection>(projection_index, std::move(select_list));
	projection->children.push_back(std::move(window));

	return_names.push_back(column_name);
	return_types.push_back(LogicalType::BIGINT);
	binder.bind_context.AddGenericBinding(projection_index, binding_name, return_names, return_types);
	return std::move(projection);
}

} // namespace

unique_ptr<LogicalOperator> Binder::BindTableFunctionInternal(TableFunction &table_function,
                                                              const TableFunctionRef &ref, vector<Value> parameters,
                                                              case_insensitive_map_t<Value> named_parameters,
                                                              vector<LogicalType> input_table_types,
                                                              vector<std::string> input_table_names) {
	auto binding_name = BindingName(ref);
	auto bind_index = GenerateTableIndex();
	if (!table_function.bind && !table_function.bind_replace && !table_function.bind_operator) {
		throw InvalidInputException("Cannot call function \"%s\" directly - it has no bind function",
		                            table_function.name);
	}
	vector<LogicalType> return_types;
	vector<std::string> return_names;
	TableFunctionBindInput bind_input(parameters, named_parameters, input_table_types, input_table_names,
	                                  table_function.function_info.get(), this, table_function, ref);
	if (table_function.bind_operator) {
		auto plan = table_function.bind_operator(context, bind_input, bind_index, return_names);
		if (plan) {
			plan->ResolveOperatorTypes();
			if (plan->types.size() != return_names.size()) {
				throw InternalException("Failed to bind \"%s\": return_types/names must have same size",
				                        table_function.name);
			}
			for (auto &binding : plan->GetColumnBindings()) {
				if (binding.table_index != bind_index) {
					throw InternalException("Failed to bind \"%s\": root bind index must be the passed in bind index",
					                        table_function.name);
				}
			}
			bind_context.AddGenericBinding(bind_index, binding_name, return_names, plan->types);
			return plan;
		}
	}
	if (table_function.bind_replace) {
		auto replacement = table_function.bind_replace(context, bind_input);
		if (replacement) {
			if (!ref.alias.empty()) {
				replacement->alias = ref.alias;
			}
			if (!ref.column_name_alias.empty()) {
				replacement->column_name_alias = ref.column_name_alias;
			}
			auto bound = Bind(*replacement);
			return CreatePlan(*bound);
		}
	}
	if (!table_function.bind) {
		throw BinderException("Failed to bind \"%s\": nullptr returned from bind_replace without bind function",
		                      table_function.name);
	}
	auto bind_data = table_function.bind(context, bind_input, return_types, return_names);

	const bool with_ordinality = ref.with_ordinality == OrdinalityType::WITH_ORDINALITY;
	std::string ordinality_name;
	optional_idx ordinality_column;
	if (with_ordinality) {
		ordinality_name = OrdinalityName(return_names, ref.column_name_alias);
		if (!correlated_columns.empty()) {
			// a LATERAL call is numbered by the scan itself, per input row
			ordinality_column = return_types.size();
			return_types.push_back(LogicalType::BIGINT);
			return_names.push_back(ordinality_name);
		}
	}
	if (bind_data && !bind_data->SupportStatementCache()) {
		SetAlwaysRequireRebind();
	}
	if (return_types.size() != return_names.size()) {
		throw InternalException("Failed to bind \"%s\": return_types/names must have same size", table_function.name);
	}
	if (return_types.empty()) {
		throw InternalException("Failed to bind \"%s\": Table function must return at least one column",
		                        table_function.name);
	}
	for (idx_t i = 0; i < ref.column_name_alias.size() && i < return_names.size(); i++) {
		return_names[i] = ref.column_name_alias[i];
	}
	for (idx_t i = 0; i < return_names.size(); i++) {
		if (return_names[i].empty()) {
			return_names[i] = "C" + std::to_string(i);
		}
	}
	virtual_column_map_t virtual_columns;
	if (table_function.get_virtual_columns) {
		virtual_columns = table_function.get_virtual_columns(context, bind_data.get());
	}
	auto get = make_uniq<LogicalGet>(bind_index, table_function, std::move(bind_data), return_types, return_names,
	                                 virtual_columns);
	get->parameters = std::move(parameters);
	get->named_parameters = std::move(named_parameters);
	get->input_table_types = std::move(input_table_types);
	get->input_table_names = std::move(input_table_names);
	if (table_function.in_out_function) {
		for (idx_t i = 0; i < return_types.size(); i++) {
			get->AddColumnId(i);
		}
	}
	if (with_ordinality) {
		if (ordinality_column.IsValid()) {
			get->ordinality_idx = ordinality_column;
		} else {
			if (table_function.in_out_function) {
				// every column is listed already, each once and in order
				get->ClearColumnIds();
			}
			return WrapWithOrdinality(*this, std::move(get), ref, ordinality_name, return_names, return_types,
			                          binding_name);
		}
	}
	bind_context.AddTableFunction(bind_index, binding_name, return_names, return_types, get->GetMutableColumnIds(),
	                              get->GetTable().get(), std::move(virtual_columns));
	return std::move(get);
}

unique_ptr<LogicalOperator> Binder::BindTableFunction(TableFunction &function, vector<Value> parameters) {
	auto function_name = function.name;
	TableFunctionRef ref;
	ref.alias = function_name;
	return BindTableFunctionInternal(function, ref, std::move(parameters), case_insensitive_map_t<Value>(),
	                                 vector<LogicalType>(), vector<std::string>());
}

} // namespace vellum
