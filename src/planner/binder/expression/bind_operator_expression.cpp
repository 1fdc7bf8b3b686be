// Operators: NOT, IS [NOT] NULL, IN, COALESCE, TRY and the extraction and constructor operators,
// which become calls of catalog functions.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

//! The literal types only compete while types are reconciled; what an expression is cast to
//! must be a real type.
LogicalType NormalizeLiteralType(const LogicalType &type) {
	if (type.id() == LogicalTypeId::STRING_LITERAL || type.id() == LogicalTypeId::INTEGER_LITERAL) {
		return LogicalType::NormalizeType(type);
	}
	return type;
}

bool IsNonNullConstant(const Expression &expr) {
	return expr.expression_class == ExpressionClass::BOUND_CONSTANT &&
	       !expr.Cast<BoundConstantExpression>().value.IsNull();
}

//! The catalog function an extraction or constructor operator stands for; empty when the
//! operator is no such operator. May rewrite the key constant (child 1) into the form the
//! function takes, and returns an error for a field access into a value that has no fields.
std::string GetOperatorFunctionName(ClientContext &context, OperatorExpression &op, ErrorData &error) {
	auto &children = op.children;
	switch (op.type) {
	case ExpressionType::ARRAY_SLICE:
		return "array_slice";
	case ExpressionType::ARRAY_CONSTRUCTOR:
		return "list_value";
	case ExpressionType::ARROW:
		return "json_extract";
	case ExpressionType::ARRAY_EXTRACT: {
		auto &base = BoundExpression::GetExpression(*children[0]);
		if (base->return_type.id() == LogicalTypeId::MAP) {
			return "map_extract_value";
		}
		if (!base->return_type.IsJSONType()) {
			if (base->return_type.id() == LogicalTypeId::VARIANT && children.size() == 2) {
				auto &key = BoundExpression::GetExpression(*children[1]);
				if (IsNonNullConstant(*key) && key->return_type.IsNumeric()) {
					auto &constant = key->Cast<BoundConstantExpression>();
					constant.value = constant.value.DefaultCastAs(LogicalType::UINTEGER, true);
					constant.return_type = LogicalType::UINTEGER;
				}
				return "variant_extract";
			}
			return "array_extract";
		}
		if (children.size() != 2) {
			return "array_extract";
		}
		auto &key = BoundExpression::GetExpression(*children[1]);
		if (IsNonNullConstant(*key)) {
			auto &constant = key->Cast<BoundConstantExpression>();
			auto index = constant.value;
			if (index.TryCastAs(context, LogicalType::UINTEGER, false)) {
				constant.value =
				    Value(StringUtil::Format("$[%lld]", static_cast<int64_t>(index.GetValue<uint32_t>())));
				constant.return_type = LogicalType::VARCHAR;
			} else if (constant.return_type.id() == LogicalTypeId::VARCHAR) {
				constant.value = Value(StringUtil::Format("$.\"%s\"", constant.value.ToString()));
				constant.return_type = LogicalType::VARCHAR;
			}
		}
		return "json_extract";
	}
	case ExpressionType::STRUCT_EXTRACT: {
		auto &base = BoundExpression::GetExpression(*children[0]);
		if (base->HasParameter() || base->return_type.id() == LogicalTypeId::UNKNOWN) {
			throw ParameterNotResolvedException();
		}
		auto &key = BoundExpression::GetExpression(*children[1]);
		auto &base_type = base->return_type;
		if (base_type.id() == LogicalTypeId::UNION) {
			return "union_extract";
		}
		if (base_type.id() == LogicalTypeId::MAP) {
			return "map_extract_value";
		}
		if (base_type.id() == LogicalTypeId::VARIANT) {
			if (IsNonNullConstant(*key)) {
				auto &constant = key->Cast<BoundConstantExpression>();
				constant.value = Value(constant.value.ToString());
				constant.return_type = LogicalType::VARCHAR;
			}
			return "variant_extract";
		}
		if (base_type.IsJSONType()) {
			if (IsNonNullConstant(*key)) {
				auto &constant = key->Cast<BoundConstantExpression>();
				constant.value = Value(StringUtil::Format("$.\"%s\"", constant.value.ToString()));
				constant.return_type = LogicalType::VARCHAR;
			}
			return "json_extract";
		}
		if (base_type.id() == LogicalTypeId::STRUCT || base_type.id() == LogicalTypeId::SQLNULL) {
			return "struct_extract";
		}
		error = ErrorData(ExceptionType::BINDER,
		                  StringUtil::Format("Cannot extract field %s from expression \"%s\" because it is not a "
		                                     "struct, union, map, or json",
		                                     key->ToString(), base->ToString()));
		return std::string();
	}
	default:
		return std::string();
	}
}

} // namespace

LogicalType ExpressionBinder::ResolveNotType(OperatorExpression &op, vector<unique_ptr<Expression>> &children) {
	children[0] = BoundCastExpression::AddCastToType(context, std::move(children[0]), LogicalType::BOOLEAN);
	return LogicalType(LogicalTypeId::BOOLEAN);
}

LogicalType ExpressionBinder::ResolveCoalesceType(OperatorExpression &op, vector<unique_ptr<Expression>> &children) {
	if (children.empty()) {
		throw InternalException("IN requires at least a single child node");
	}
	auto result = GetExpressionReturnType(*children[0]);
	const bool is_in = op.type == ExpressionType::COMPARE_IN || op.type == ExpressionType::COMPARE_NOT_IN;
	for (idx_t i = 1; i < children.size(); i++) {
		auto child_type = GetExpressionReturnType(*children[i]);
		if (is_in) {
			// the forced comparison path always finds a type
			auto previous = result;
			BoundComparisonExpression::TryBindComparison(context, previous, child_type, result, op.type);
		} else {
			LogicalType combined;
			if (!LogicalType::TryGetMaxLogicalType(context, result, child_type, combined)) {
				throw BinderException(
				    op, "Cannot mix values of type %s and %s in COALESCE operator - an explicit cast is required",
				    result.ToString(), child_type.ToString());
			}
			result = combined;
		}
	}
	result = NormalizeLiteralType(result);
	for (auto &child : children) {
		child = BoundCastExpression::AddCastToType(context, std::move(child), result);
		if (is_in) {
			PushCollation(context, child, result, CollationType::ALL_COLLATIONS);
		}
	}
	return result;
}

LogicalType ExpressionBinder::ResolveOperatorType(OperatorExpression &op, vector<unique_ptr<Expression>> &children) {
	switch (op.type) {
	case ExpressionType::OPERATOR_NOT:
		return ResolveNotType(op, children);
	case ExpressionType::OPERATOR_IS_NULL:
	case ExpressionType::OPERATOR_IS_NOT_NULL:
		if (!children[0]->return_type.IsValid()) {
			throw ParameterNotResolvedException();
		}
		return LogicalType(LogicalTypeId::BOOLEAN);
	case ExpressionType::COMPARE_IN:
	case ExpressionType::COMPARE_NOT_IN:
		ResolveCoalesceType(op, children);
		return LogicalType(LogicalTypeId::BOOLEAN);
	case ExpressionType::OPERATOR_COALESCE:
		return ResolveCoalesceType(op, children);
	case ExpressionType::OPERATOR_TRY:
		return children[0]->return_type;
	default:
		throw InternalException("Unrecognized expression type for ResolveOperatorType");
	}
}

BindResult ExpressionBinder::BindExpression(OperatorExpression &op, idx_t depth) {
	if (op.type == ExpressionType::GROUPING_FUNCTION) {
		return BindGroupingFunction(op, depth);
	}
	ErrorData error;
	for (auto &child : op.children) {
		BindChild(child, depth, error);
	}
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	if (op.type == ExpressionType::OPERATOR_UNPACK) {
		return BindResult("UNPACK not allowed here, should have been resolved earlier");
	}
	auto function_name = GetOperatorFunctionName(context, op, error);
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	if (!function_name.empty()) {
		// the children stay bound: the call's binding leaves BoundExpression slots alone
		auto function = unique_ptr<ParsedExpression>(make_uniq<FunctionExpression>(function_name, std::move(op.children)));
		function->query_location = op.query_location;
		return BindExpression(function, depth, false);
	}
	if (op.type == ExpressionType::OPERATOR_TRY) {
		auto &child = BoundExpression::GetExpression(*op.children[0]);
		if (child->HasSubquery()) {
			throw BinderException(op, "TRY can not be used in combination with a scalar subquery");
		}
		if (child->IsVolatile()) {
			throw BinderException(op, "TRY can not be used in combination with a volatile function");
		}
	}
	vector<unique_ptr<Expression>> children;
	for (auto &child : op.children) {
		children.push_back(std::move(BoundExpression::GetExpression(*child)));
	}
	if (op.type == ExpressionType::OPERATOR_COALESCE && children.empty()) {
		// checked before the type resolution, whose own check is an internal error
		throw BinderException("COALESCE needs at least one child");
	}
	auto result_type = ResolveOperatorType(op, children);
	if (op.type == ExpressionType::OPERATOR_COALESCE && children.size() == 1) {
		return BindResult(std::move(children[0]));
	}
	auto result = make_uniq<BoundOperatorExpression>(op.type, result_type);
	for (auto &child : children) {
		result->children.push_back(std::move(child));
	}
	return BindResult(std::move(result));
}

} // namespace vellum
