#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/string/length_operators.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

namespace vellum {

namespace {

//! The size of every directly nested array level of the argument, outermost first, taken once
//! at bind time so each row costs one bounds test and one lookup.
struct ArrayLengthBinaryFunctionData : public FunctionData {
	vector<int64_t> dimensions;

	unique_ptr<FunctionData> Copy() const override {
		auto copy = make_uniq<ArrayLengthBinaryFunctionData>();
		copy->dimensions = dimensions;
		return std::move(copy);
	}
	bool Equals(const FunctionData &other) const override {
		return dimensions == other.Cast<ArrayLengthBinaryFunctionData>().dimensions;
	}
};

int64_t CheckArrayDimension(const vector<int64_t> &dimensions, int64_t dimension) {
	auto max_dimension = static_cast<int64_t>(dimensions.size());
	if (dimension < 1 || dimension > max_dimension) {
		throw OutOfRangeException("array_length dimension '%lld' out of range (min: '1', max: '%lld')", dimension,
		                          max_dimension);
	}
	return dimensions[static_cast<idx_t>(dimension - 1)];
}

int64_t CheckListDimension(const list_entry_t &entry, int64_t dimension) {
	if (dimension != 1) {
		throw NotImplementedException("array_length for lists with dimensions other than 1 not implemented");
	}
	return static_cast<int64_t>(entry.length);
}

//! Every non-NULL array has its type's fixed size; only the validity of the input matters.
void ArrayLengthFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &input = args.columns[0];
	auto count = args.RowCount();
	auto size = static_cast<int64_t>(ArrayType::GetSize(input.GetType()));
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		if (ConstantVector::IsNull(input)) {
			ConstantVector::SetNull(result, true);
		} else {
			ConstantVector::GetData<int64_t>(result)[0] = size;
		}
		return;
	}
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<int64_t>(result);
	auto &result_mask = FlatVector::Validity(result);
	for (idx_t i = 0; i < count; i++) {
		if (format.validity.RowIsValid(format.sel->GetIndex(i))) {
			result_data[i] = size;
		} else {
			result_mask.SetInvalid(i);
		}
	}
}

void ListLengthFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	UnaryExecutor::Execute<list_entry_t, int64_t>(args.columns[0], result, args.RowCount(),
	                                              [](list_entry_t entry) { return static_cast<int64_t>(entry.length); });
}

//! The array's elements are never read: its dimensions are in the bind data, so a row needs
//! only the array's validity and the dimension value.
void ArrayLengthBinaryFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &expr = state.expr.Cast<BoundFunctionExpression>();
	if (!expr.bind_data) {
		throw InternalException("array_length on an array was bound without its dimensions");
	}
	auto &dimensions = expr.bind_data->Cast<ArrayLengthBinaryFunctionData>().dimensions;
	auto &array = args.columns[0];
	auto &dimension = args.columns[1];
	auto count = args.RowCount();
	bool all_constant = array.GetVectorType() == VectorType::CONSTANT_VECTOR &&
	                    dimension.GetVectorType() == VectorType::CONSTANT_VECTOR;
	idx_t rows = all_constant ? 1 : count;
	UnifiedVectorFormat array_format;
	UnifiedVectorFormat dimension_format;
	array.ToUnifiedFormat(rows, array_format);
	dimension.ToUnifiedFormat(rows, dimension_format);
	auto dimension_data = UnifiedVectorFormat::GetData<int64_t>(dimension_format);
	result.SetVectorType(all_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<int64_t>(result);
	auto &result_mask = FlatVector::Validity(result);
	for (idx_t i = 0; i < rows; i++) {
		auto dimension_index = dimension_format.sel->GetIndex(i);
		if (!array_format.validity.RowIsValid(array_format.sel->GetIndex(i)) ||
		    !dimension_format.validity.RowIsValid(dimension_index)) {
			result_mask.SetInvalid(i);
			continue;
		}
		result_data[i] = CheckArrayDimension(dimensions, dimension_data[dimension_index]);
	}
}

void ListLengthBinaryFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	BinaryExecutor::Execute<list_entry_t, int64_t, int64_t>(
	    args.columns[0], args.columns[1], result, args.RowCount(),
	    [](list_entry_t entry, int64_t dimension) { return CheckListDimension(entry, dimension); });
}

void CheckResolved(const Expression &argument) {
	if (argument.HasParameter() || argument.return_type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
}

} // namespace

unique_ptr<FunctionData> ArrayOrListLengthBind(ClientContext &context, ScalarFunction &bound_function,
                                               vector<unique_ptr<Expression>> &arguments) {
	CheckResolved(*arguments[0]);
	auto &type = arguments[0]->return_type;
	if (type.id() == LogicalTypeId::ARRAY) {
		bound_function.function = ArrayLengthFunction;
	} else if (type.id() == LogicalTypeId::LIST) {
		bound_function.function = ListLengthFunction;
	} else {
		throw BinderException("length can only be used on arrays or lists");
	}
	bound_function.arguments[0] = type;
	return nullptr;
}

unique_ptr<FunctionData> ArrayOrListLengthBinaryBind(ClientContext &context, ScalarFunction &bound_function,
                                                     vector<unique_ptr<Expression>> &arguments) {
	CheckResolved(*arguments[0]);
	auto &type = arguments[0]->return_type;
	if (type.id() == LogicalTypeId::ARRAY) {
		bound_function.arguments[0] = type;
		bound_function.function = ArrayLengthBinaryFunction;
		auto data = make_uniq<ArrayLengthBinaryFunctionData>();
		for (const LogicalType *level = &type; level->id() == LogicalTypeId::ARRAY; level = &ArrayType::GetChildType(*level)) {
			data->dimensions.push_back(static_cast<int64_t>(ArrayType::GetSize(*level)));
		}
		return std::move(data);
	}
	if (type.id() == LogicalTypeId::LIST) {
		bound_function.function = ListLengthBinaryFunction;
		bound_function.arguments[0] = type;
		return nullptr;
	}
	throw BinderException("array_length can only be used on arrays or lists");
}

ScalarFunctionSet ArrayLengthFun::GetFunctions() {
	ScalarFunctionSet set("array_length");
	set.AddFunction(ScalarFunction({LogicalType::LIST(LogicalType::ANY)}, LogicalType::BIGINT, nullptr,
	                               ArrayOrListLengthBind));
	set.AddFunction(ScalarFunction({LogicalType::LIST(LogicalType::ANY), LogicalType::BIGINT}, LogicalType::BIGINT,
	                               nullptr, ArrayOrListLengthBinaryBind));
	return set;
}

} // namespace vellum
