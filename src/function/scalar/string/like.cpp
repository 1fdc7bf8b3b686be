#include "vellum/common/types/value.hpp"
#include "vellum/common/vector_operations/ternary_executor.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/string/like_matcher.hpp"
#include "vellum/function/scalar/string/like_operators.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/function/scalar_function_kernels.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

namespace vellum {

namespace {

//! Compiles a constant pattern of literal text and '%' into a LikeMatcher. No matcher for
//! collated text (the collation is applied to the arguments after this runs), for a pattern
//! that is not constant, and for one the matcher refuses; the kernel then matches row by row.
unique_ptr<FunctionData> LikeBindFunction(ClientContext &context, ScalarFunction &bound_function,
                                          vector<unique_ptr<Expression>> &arguments) {
	for (auto &argument : arguments) {
		auto &type = argument->return_type;
		if (type.id() == LogicalTypeId::VARCHAR && !StringType::GetCollation(type).empty()) {
			return nullptr;
		}
	}
	if (!arguments[1]->IsFoldable()) {
		return nullptr;
	}
	auto pattern = ExpressionExecutor::EvaluateScalar(context, *arguments[1]);
	if (pattern.IsNull()) {
		return nullptr;
	}
	return LikeMatcher::FromPattern(pattern.ToString());
}

//! "~~" and "!~~": the prepared matcher reads the strings alone; without one every row's own
//! pattern is interpreted. A NULL row stays NULL on both paths.
template <class OP, bool INVERT>
void RegularLikeFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &expr = state.expr.Cast<BoundFunctionExpression>();
	if (expr.bind_data) {
		auto &matcher = expr.bind_data->Cast<LikeMatcher>();
		UnaryExecutor::Execute<string_t, bool>(args.columns[0], result, args.RowCount(), [&](string_t input) {
			return INVERT ? !matcher.Match(input) : matcher.Match(input);
		});
		return;
	}
	BinaryExecutor::Execute<string_t, string_t, bool, OP>(args.columns[0], args.columns[1], result, args.RowCount());
}

template <class OP>
void LikeEscapeFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	TernaryExecutor::Execute<string_t, string_t, string_t, bool>(
	    args.columns[0], args.columns[1], args.columns[2], result, args.RowCount(),
	    [](string_t str, string_t pattern, string_t escape) {
		    return OP::template Operation<string_t, string_t, string_t, bool>(str, pattern, escape);
	    });
}

//! Installs the byte-table ILIKE kernel when the string argument's statistics prove it ASCII;
//! the pattern's statistics do not matter, since the ASCII reader compares other bytes as they
//! are. The call's result gets no statistics of its own.
template <class ASCII_OP>
unique_ptr<BaseStatistics> ILikePropagateStats(ClientContext &context, FunctionStatisticsInput &input) {
	if (!StringStats::CanContainUnicode(input.child_stats[0])) {
		input.expr.function.function = ScalarFunction::BinaryFunction<string_t, string_t, bool, ASCII_OP>;
	}
	return nullptr;
}

ScalarFunction PatternFunction(const char *name, vector<LogicalType> arguments, scalar_function_t kernel,
                               bind_scalar_function_t bind = nullptr, function_statistics_t statistics = nullptr) {
	ScalarFunction function(name, std::move(arguments), LogicalType::BOOLEAN, std::move(kernel), bind, nullptr,
	                        statistics);
	function.collation_handling = FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS;
	return function;
}

vector<LogicalType> Strings(idx_t count) {
	return vector<LogicalType>(count, LogicalType::VARCHAR);
}

} // namespace

ScalarFunction LikeFun::GetFunction() {
	return PatternFunction("~~", Strings(2), RegularLikeFunction<LikeOperator, false>, LikeBindFunction);
}

ScalarFunction NotLikeFun::GetFunction() {
	return PatternFunction("!~~", Strings(2), RegularLikeFunction<NotLikeOperator, true>, LikeBindFunction);
}

ScalarFunction ILikeFun::GetFunction() {
	return PatternFunction("~~*", Strings(2), ScalarFunction::BinaryFunction<string_t, string_t, bool, ILikeOperator>,
	                       nullptr, ILikePropagateStats<ILikeOperatorASCII>);
}

ScalarFunction NotILikeFun::GetFunction() {
	return PatternFunction("!~~*", Strings(2),
	                       ScalarFunction::BinaryFunction<string_t, string_t, bool, NotILikeOperator>, nullptr,
	                       ILikePropagateStats<NotILikeOperatorASCII>);
}

ScalarFunction GlobPatternFun::GetFunction() {
	return PatternFunction("~~~", Strings(2), ScalarFunction::BinaryFunction<string_t, string_t, bool, GlobOperator>);
}

ScalarFunction LikeEscapeFun::GetFunction() {
	return PatternFunction("like_escape", Strings(3), LikeEscapeFunction<LikeEscapeOperator>);
}

ScalarFunction NotLikeEscapeFun::GetFunction() {
	return PatternFunction("not_like_escape", Strings(3), LikeEscapeFunction<NotLikeEscapeOperator>);
}

ScalarFunction IlikeEscapeFun::GetFunction() {
	return PatternFunction("ilike_escape", Strings(3), LikeEscapeFunction<ILikeEscapeOperator>);
}

ScalarFunction NotIlikeEscapeFun::GetFunction() {
	return PatternFunction("not_ilike_escape", Strings(3), LikeEscapeFunction<NotILikeEscapeOperator>);
}

} // namespace vellum
