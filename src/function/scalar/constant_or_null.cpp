#include "vellum/function/scalar/constant_or_null.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

namespace vellum {

namespace {

void ConstantOrNullFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &call = state.expr.Cast<BoundFunctionExpression>();
	auto &value = call.bind_data->Cast<ConstantOrNullBindData>().value;
	auto count = args.RowCount();
	result.Reference(value);
	for (idx_t column = 1; column < args.ColumnCount(); column++) {
		auto &input = args.columns[column];
		if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			if (ConstantVector::IsNull(input)) {
				result.Reference(Value(result.GetType()));
				return;
			}
			continue;
		}
		UnifiedVectorFormat format;
		input.ToUnifiedFormat(count, format);
		if (format.validity.AllValid()) {
			continue;
		}
		if (result.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			result.Flatten(count);
		}
		auto &result_validity = FlatVector::Validity(result);
		for (idx_t row = 0; row < count; row++) {
			if (!format.validity.RowIsValid(format.sel->GetIndex(row))) {
				result_validity.SetInvalid(row);
			}
		}
	}
}

} // namespace

ScalarFunction ConstantOrNullFun::GetFunction() {
	ScalarFunction function("constant_or_null", {LogicalType::ANY}, LogicalType::ANY, ConstantOrNullFunction);
	function.varargs = LogicalType::ANY;
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

unique_ptr<FunctionData> ConstantOrNullBindData::Copy() const {
	return make_uniq<ConstantOrNullBindData>(value);
}

bool ConstantOrNullBindData::Equals(const FunctionData &other) const {
	return value == other.Cast<ConstantOrNullBindData>().value;
}

unique_ptr<FunctionData> ConstantOrNull::Bind(Value value) {
	return make_uniq<ConstantOrNullBindData>(std::move(value));
}

bool ConstantOrNull::IsConstantOrNull(BoundFunctionExpression &expr, const Value &value) {
	if (expr.function.name != "constant_or_null" || !expr.bind_data) {
		return false;
	}
	return expr.bind_data->Cast<ConstantOrNullBindData>().value == value;
}

} // namespace vellum
