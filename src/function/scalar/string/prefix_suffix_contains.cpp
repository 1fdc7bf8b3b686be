#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/string/string_search.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/function/scalar_function_kernels.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowContainsNotImplemented(const std::string &kind) {
	throw NotImplementedException("contains on %s is not implemented yet", kind);
}

void ContainsNotImplementedBody(DataChunk &args, ExpressionState &state, Vector &result) {
	ThrowContainsNotImplemented("this type");
}

unique_ptr<FunctionData> ContainsListBind(ClientContext &context, ScalarFunction &bound_function,
                                          vector<unique_ptr<Expression>> &arguments) {
	ThrowContainsNotImplemented("lists");
}

unique_ptr<FunctionData> ContainsMapBind(ClientContext &context, ScalarFunction &bound_function,
                                         vector<unique_ptr<Expression>> &arguments) {
	ThrowContainsNotImplemented("maps");
}

unique_ptr<FunctionData> ContainsStructBind(ClientContext &context, ScalarFunction &bound_function,
                                            vector<unique_ptr<Expression>> &arguments) {
	ThrowContainsNotImplemented("structs");
}

} // namespace

ScalarFunction PrefixFun::GetFunction() {
	return ScalarFunction("prefix", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::BOOLEAN,
	                      ScalarFunction::BinaryFunction<string_t, string_t, bool, PrefixOperator>);
}

ScalarFunction SuffixFun::GetFunction() {
	return ScalarFunction("suffix", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::BOOLEAN,
	                      ScalarFunction::BinaryFunction<string_t, string_t, bool, SuffixOperator>);
}

ScalarFunction GetStringContains() {
	ScalarFunction function("contains", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::BOOLEAN,
	                        ScalarFunction::BinaryFunction<string_t, string_t, bool, ContainsOperator>);
	function.collation_handling = FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS;
	return function;
}

ScalarFunctionSet ContainsFun::GetFunctions() {
	ScalarFunctionSet set("contains");
	set.AddFunction(GetStringContains());
	// The list, map and struct searches arrive with the nested-type functions; until then their
	// overloads only say so when a call binds to them.
	set.AddFunction(ScalarFunction({LogicalType::LIST(LogicalType::ANY), LogicalType::ANY}, LogicalType::BOOLEAN,
	                               ContainsNotImplementedBody, ContainsListBind));
	set.AddFunction(ScalarFunction({LogicalType::MAP(LogicalType::ANY, LogicalType::ANY), LogicalType::ANY},
	                               LogicalType::BOOLEAN, ContainsNotImplementedBody, ContainsMapBind));
	set.AddFunction(ScalarFunction({LogicalType(LogicalTypeId::STRUCT), LogicalType::ANY}, LogicalType::BOOLEAN,
	                               ContainsNotImplementedBody, ContainsStructBind));
	return set;
}

} // namespace vellum
