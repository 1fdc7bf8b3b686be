// Comparisons: the type both sides are compared in, and the binding of a comparison.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! Equality-like comparisons always find a common type: a comparison may always fail at run
//! time instead.
bool IsForcedComparison(ExpressionType type) {
	switch (type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_IN:
	case ExpressionType::COMPARE_NOT_IN:
	case ExpressionType::COMPARE_DISTINCT_FROM:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		return true;
	default:
		return false;
	}
}

//! The types that win over VARCHAR in a comparison: the string side is read as their value.
bool YieldsOverString(LogicalTypeId id) {
	switch (id) {
	case LogicalTypeId::BOOLEAN:
	case LogicalTypeId::TINYINT:
	case LogicalTypeId::SMALLINT:
	case LogicalTypeId::INTEGER:
	case LogicalTypeId::BIGINT:
	case LogicalTypeId::DATE:
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_NS:
	case LogicalTypeId::DECIMAL:
	case LogicalTypeId::FLOAT:
	case LogicalTypeId::DOUBLE:
	case LogicalTypeId::INTERVAL:
	case LogicalTypeId::UTINYINT:
	case LogicalTypeId::USMALLINT:
	case LogicalTypeId::UINTEGER:
	case LogicalTypeId::UBIGINT:
	case LogicalTypeId::TIMESTAMP_TZ:
	case LogicalTypeId::TIME_TZ:
	case LogicalTypeId::INTEGER_LITERAL:
	case LogicalTypeId::UHUGEINT:
	case LogicalTypeId::HUGEINT:
		return true;
	default:
		return false;
	}
}

} // namespace

bool BoundComparisonExpression::TryBindComparison(ClientContext &context, const LogicalType &left_type,
                                                  const LogicalType &right_type, LogicalType &result_type,
                                                  ExpressionType type) {
	LogicalType result;
	if (IsForcedComparison(type)) {
		result = LogicalType::ForceMaxLogicalType(left_type, right_type);
	} else if (!LogicalType::TryGetMaxLogicalType(context, left_type, right_type, result)) {
		return false;
	}
	switch (result.id()) {
	case LogicalTypeId::DECIMAL: {
		// the comparison type must hold both sides without losing digits on either end
		uint8_t left_width, left_scale, right_width, right_scale;
		if (!left_type.GetDecimalProperties(left_width, left_scale) ||
		    !right_type.GetDecimalProperties(right_width, right_scale)) {
			result_type = result;
			return true;
		}
		auto max_width = std::max(left_width, right_width);
		auto max_scale = std::max(left_scale, right_scale);
		auto max_width_over_scale = std::max(left_width - left_scale, right_width - right_scale);
		auto width = std::min(std::max(max_scale + max_width_over_scale, static_cast<int>(max_width)),
		                      static_cast<int>(DecimalType::MaxWidth()));
		result_type = LogicalType::DECIMAL(static_cast<uint8_t>(width), max_scale);
		return true;
	}
	case LogicalTypeId::VARCHAR:
		if (YieldsOverString(left_type.id())) {
			result_type = LogicalType::NormalizeType(left_type);
			return true;
		}
		if (YieldsOverString(right_type.id())) {
			result_type = LogicalType::NormalizeType(right_type);
			return true;
		}
		{
			auto left_collation = StringType::GetCollation(left_type);
			auto right_collation = StringType::GetCollation(right_type);
			if (!left_collation.empty() && !right_collation.empty() && left_collation != right_collation) {
				throw BinderException("Cannot combine types with different collation!");
			}
		}
		result_type = result;
		return true;
	default:
		result_type = result;
		return true;
	}
}

LogicalType BoundComparisonExpression::BindComparison(ClientContext &context, const LogicalType &left_type,
                                                      const LogicalType &right_type, ExpressionType type) {
	LogicalType result;
	if (!TryBindComparison(context, left_type, right_type, result, type)) {
		throw BinderException("Cannot mix values of type %s and %s - an explicit cast is required",
		                      left_type.ToString(), right_type.ToString());
	}
	return result;
}

BindResult ExpressionBinder::BindExpression(ComparisonExpression &expr, idx_t depth) {
	ErrorData error;
	BindChild(expr.left, depth, error);
	BindChild(expr.right, depth, error);
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	auto &left = BoundExpression::GetExpression(*expr.left);
	auto &right = BoundExpression::GetExpression(*expr.right);
	auto left_type = GetExpressionReturnType(*left);
	auto right_type = GetExpressionReturnType(*right);
	LogicalType input_type;
	if (!BoundComparisonExpression::TryBindComparison(context, left_type, right_type, input_type, expr.type)) {
		return BindResult(ErrorData(BinderException(
		    expr, "Cannot compare values of type %s and type %s - an explicit cast is required", left_type.ToString(),
		    right_type.ToString())));
	}
	// a value that is no member of an ENUM compares as NULL instead of failing
	bool try_cast = input_type.id() == LogicalTypeId::ENUM;
	left = BoundCastExpression::AddCastToType(context, std::move(left), input_type, try_cast);
	right = BoundCastExpression::AddCastToType(context, std::move(right), input_type, try_cast);
	PushCollation(context, left, input_type, CollationType::ALL_COLLATIONS);
	PushCollation(context, right, input_type, CollationType::ALL_COLLATIONS);
	return BindResult(make_uniq<BoundComparisonExpression>(expr.type, std::move(left), std::move(right)));
}

} // namespace vellum
