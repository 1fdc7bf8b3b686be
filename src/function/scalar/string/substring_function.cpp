#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/ternary_executor.hpp"
#include "vellum/function/scalar/string/substring.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

namespace vellum {

namespace {

//! The length of the two-argument form: past the end of any string, and inside the range check.
constexpr int64_t LENGTH_TO_THE_END = 4294967295LL;

struct SubstringUnicodeOp {
	static string_t Substring(Vector &result, string_t input, int64_t offset, int64_t length) {
		return SubstringUnicode(result, input, offset, length);
	}
};

struct SubstringGraphemeOp {
	static string_t Substring(Vector &result, string_t input, int64_t offset, int64_t length) {
		return SubstringGrapheme(result, input, offset, length);
	}
};

struct SubstringASCIIOp {
	static string_t Substring(Vector &result, string_t input, int64_t offset, int64_t length) {
		return SubstringASCII(result, input, offset, length);
	}
};

//! (string, offset, length) through the ternary executor, or (string, offset) through the
//! binary executor with the length to the end; a NULL argument gives NULL.
template <class OP>
void SubstringFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &input = args.columns[0];
	auto &offset = args.columns[1];
	if (args.ColumnCount() == 3) {
		TernaryExecutor::Execute<string_t, int64_t, int64_t, string_t>(
		    input, offset, args.columns[2], result, args.RowCount(),
		    [&](string_t str, int64_t offset_value, int64_t length_value) {
			    return OP::Substring(result, str, offset_value, length_value);
		    });
		return;
	}
	BinaryExecutor::Execute<string_t, int64_t, string_t>(
	    input, offset, result, args.RowCount(), [&](string_t str, int64_t offset_value) {
		    return OP::Substring(result, str, offset_value, LENGTH_TO_THE_END);
	    });
}

//! Installs the byte kernel, for substring and substring_grapheme alike, when the string
//! argument's statistics prove it ASCII. The call's result gets no statistics of its own.
unique_ptr<BaseStatistics> SubstringPropagateStats(ClientContext &context, FunctionStatisticsInput &input) {
	if (!StringStats::CanContainUnicode(input.child_stats[0])) {
		input.expr.function.function = SubstringFunction<SubstringASCIIOp>;
	}
	return nullptr;
}

ScalarFunctionSet SubstringSet(const char *name, scalar_function_t kernel) {
	ScalarFunctionSet set(name);
	set.AddFunction(ScalarFunction({LogicalType::VARCHAR, LogicalType::BIGINT, LogicalType::BIGINT},
	                               LogicalType::VARCHAR, kernel, nullptr, nullptr, SubstringPropagateStats));
	set.AddFunction(ScalarFunction({LogicalType::VARCHAR, LogicalType::BIGINT}, LogicalType::VARCHAR, kernel, nullptr,
	                               nullptr, SubstringPropagateStats));
	return set;
}

} // namespace

ScalarFunctionSet SubstringFun::GetFunctions() {
	return SubstringSet("substring", SubstringFunction<SubstringUnicodeOp>);
}

ScalarFunctionSet SubstringGraphemeFun::GetFunctions() {
	return SubstringSet("substring_grapheme", SubstringFunction<SubstringGraphemeOp>);
}

} // namespace vellum
