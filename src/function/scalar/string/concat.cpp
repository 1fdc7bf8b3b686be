#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/string_functions.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowListConcatNotImplemented() {
	throw NotImplementedException("list concatenation is not implemented yet");
}

void ConcatFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	ThrowListConcatNotImplemented();
}

unique_ptr<FunctionData> BindConcatFunction(ClientContext &context, ScalarFunction &bound_function,
                                            vector<unique_ptr<Expression>> &arguments) {
	ThrowListConcatNotImplemented();
}

} // namespace

ScalarFunction ListConcatFun::GetFunction() {
	ScalarFunction function({}, LogicalType::LIST(LogicalType::ANY), ConcatFunction, BindConcatFunction, nullptr,
	                        nullptr, nullptr, LogicalType::LIST(LogicalType::ANY));
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
