#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/function/scalar/variable_return_bind_data.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

namespace {

void RemapStructFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	throw NotImplementedException("remap_struct is not implemented yet");
}

//! Takes the source and target types as they are, so that the caller can read the bound
//! argument types back.
unique_ptr<FunctionData> RemapStructBind(ClientContext &context, ScalarFunction &bound_function,
                                         vector<unique_ptr<Expression>> &arguments) {
	if (arguments.size() != 4) {
		throw InvalidInputException("remap_struct expects four arguments");
	}
	for (idx_t i = 0; i < arguments.size(); i++) {
		bound_function.arguments[i] = arguments[i]->return_type;
	}
	bound_function.return_type = arguments[1]->return_type;
	return make_uniq<VariableReturnBindData>(bound_function.return_type);
}

} // namespace

ScalarFunction RemapStructFun::GetFunction() {
	ScalarFunction function("remap_struct",
	                        {LogicalType(LogicalTypeId::ANY), LogicalType(LogicalTypeId::ANY),
	                         LogicalType(LogicalTypeId::ANY), LogicalType(LogicalTypeId::ANY)},
	                        LogicalType(LogicalTypeId::ANY), RemapStructFunction, RemapStructBind);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
