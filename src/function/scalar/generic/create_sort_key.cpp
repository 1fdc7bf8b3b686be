#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/create_sort_key.hpp"
#include "vellum/function/scalar/generic_functions.hpp"
#include "vellum/function/scalar/sort_key_binding.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

unique_ptr<FunctionData> CreateSortKeyBind(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments) {
	if (arguments.size() % 2 != 0) {
		throw BinderException(
		    "Arguments to create_sort_key must be [key1, sort_specifier1, key2, sort_specifier2, ...]");
	}
	auto result = make_uniq<SortKeyBindData>();
	// every specifier is checked before any key is looked at
	for (idx_t i = 1; i < arguments.size(); i += 2) {
		result->modifiers.push_back(sort_key::BindSortSpecifier(context, *arguments[i]));
	}
	vector<LogicalType> key_types;
	for (idx_t i = 0; i < arguments.size(); i += 2) {
		// keys are compared byte by byte, so a collated key is encoded in its collated form
		auto key_type = arguments[i]->return_type;
		ExpressionBinder::PushCollation(context, arguments[i], key_type, CollationType::ALL_COLLATIONS);
		key_types.push_back(arguments[i]->return_type);
	}
	if (sort_key::SortKeyFitsBigint(key_types)) {
		bound_function.return_type = LogicalType::BIGINT;
	}
	return std::move(result);
}

void CreateSortKeyFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &bind_data = state.expr.Cast<BoundFunctionExpression>().bind_data->Cast<SortKeyBindData>();
	// constant arguments give one key, which then stands for every row
	const bool all_constant = args.AllConstant();
	const idx_t row_count = all_constant && args.RowCount() > 1 ? 1 : args.RowCount();
	DataChunk keys;
	for (idx_t i = 0; i < args.ColumnCount(); i += 2) {
		keys.columns.emplace_back(args.columns[i]);
	}
	keys.SetCapacity(row_count > 0 ? row_count : 1);
	keys.SetRowCount(row_count);
	CreateSortKeyHelpers::CreateSortKey(keys, bind_data.modifiers, result);
	if (all_constant) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
}

} // namespace

ScalarFunction CreateSortKeyFun::GetFunction() {
	ScalarFunction function("create_sort_key", {LogicalType::ANY}, LogicalType::BLOB, CreateSortKeyFunction,
	                        CreateSortKeyBind);
	function.varargs = LogicalType::ANY;
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
