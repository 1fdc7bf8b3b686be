#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"
#include "vellum/function/scalar/string/length_operators.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/function/scalar_function_kernels.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

namespace vellum {

namespace {

//! Text that statistics prove ASCII has as many characters (and grapheme clusters) as bytes,
//! so the count reads only each string's stored length.
unique_ptr<BaseStatistics> LengthPropagateStats(ClientContext &context, FunctionStatisticsInput &input) {
	if (!StringStats::CanContainUnicode(input.child_stats[0])) {
		input.expr.function.function = ScalarFunction::UnaryFunction<string_t, int64_t, StrLenOperator>;
	}
	return nullptr;
}

template <class OP>
ScalarFunction LengthOverload(const LogicalType &argument, function_statistics_t statistics = nullptr) {
	return ScalarFunction({argument}, LogicalType::BIGINT, ScalarFunction::UnaryFunction<string_t, int64_t, OP>,
	                      nullptr, nullptr, statistics);
}

} // namespace

ScalarFunction StrlenFun::GetFunction() {
	return ScalarFunction("strlen", {LogicalType::VARCHAR}, LogicalType::BIGINT,
	                      ScalarFunction::UnaryFunction<string_t, int64_t, StrLenOperator>);
}

ScalarFunctionSet LengthFun::GetFunctions() {
	ScalarFunctionSet set("length");
	set.AddFunction(LengthOverload<StringLengthOperator>(LogicalType::VARCHAR, LengthPropagateStats));
	set.AddFunction(LengthOverload<BitStringLenOperator>(LogicalType::BIT));
	set.AddFunction(ScalarFunction({LogicalType::LIST(LogicalType::ANY)}, LogicalType::BIGINT, nullptr,
	                               ArrayOrListLengthBind));
	return set;
}

ScalarFunctionSet LengthGraphemeFun::GetFunctions() {
	ScalarFunctionSet set("length_grapheme");
	set.AddFunction(LengthOverload<GraphemeCountOperator>(LogicalType::VARCHAR, LengthPropagateStats));
	return set;
}

ScalarFunctionSet BitLengthFun::GetFunctions() {
	ScalarFunctionSet set("bit_length");
	set.AddFunction(LengthOverload<BitLenOperator>(LogicalType::VARCHAR));
	set.AddFunction(LengthOverload<BitStringLenOperator>(LogicalType::BIT));
	return set;
}

ScalarFunctionSet OctetLengthFun::GetFunctions() {
	ScalarFunctionSet set("octet_length");
	set.AddFunction(LengthOverload<StrLenOperator>(LogicalType::BLOB));
	set.AddFunction(LengthOverload<OctetLenOperator>(LogicalType::BIT));
	return set;
}

} // namespace vellum
