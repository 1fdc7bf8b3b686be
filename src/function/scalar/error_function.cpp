#include "vellum/function/scalar/error_function.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

namespace {

void ErrorFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	if (args.RowCount() == 0) {
		result.Reference(Value(result.GetType()));
		return;
	}
	// the first row that evaluates the call raises its message
	auto message = args.columns[0].GetValue(0);
	throw InvalidInputException(message.IsNull() ? std::string() : message.ToString());
}

} // namespace

ScalarFunction ErrorFun::GetFunction() {
	ScalarFunction function("error", {LogicalType::VARCHAR}, LogicalType::SQLNULL, ErrorFunction);
	// never folded away or moved: raising is its effect
	function.stability = FunctionStability::VOLATILE;
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	return function;
}

} // namespace vellum
