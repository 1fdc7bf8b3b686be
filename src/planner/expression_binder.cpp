#include "vellum/planner/expression_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"

namespace vellum {

ExpressionBinder::ExpressionBinder(Binder &binder_p, ClientContext &context_p, bool replace_binder)
    : target_type(LogicalTypeId::INVALID), binder(binder_p), context(context_p), stack_depth(0) {
	// the depth budget starts from the enclosing expression binder, so it runs before this
	// binder becomes the active one
	InitializeStackCheck();
	if (replace_binder) {
		replaced_binder = &binder.GetActiveBinder();
		binder.SetActiveBinder(*this);
	} else {
		binder.PushExpressionBinder(*this);
	}
}

ExpressionBinder::~ExpressionBinder() {
	if (!binder.HasActiveBinder()) {
		return;
	}
	if (replaced_binder) {
		binder.SetActiveBinder(*replaced_binder);
	} else {
		binder.PopExpressionBinder();
	}
}

void ExpressionBinder::InitializeStackCheck() {
	if (binder.HasActiveBinder()) {
		stack_depth = binder.GetActiveBinder().stack_depth + 5;
	} else {
		stack_depth = 5;
	}
}

ExpressionBinder::StackChecker::StackChecker(ExpressionBinder &binder_p, idx_t amount_p)
    : binder(binder_p), amount(amount_p) {
	binder.stack_depth += amount;
}

ExpressionBinder::StackChecker::~StackChecker() {
	binder.stack_depth -= amount;
}

ExpressionBinder::StackChecker ExpressionBinder::StackCheck(const ParsedExpression &expr, idx_t extra_stack) {
	auto max_depth = ClientConfig::GetConfig(context).max_expression_depth;
	if (stack_depth + extra_stack >= max_depth) {
		throw BinderException("Max expression depth limit of %lld exceeded. Use \"SET max_expression_depth TO x\" to "
		                      "increase the maximum expression depth.",
		                      static_cast<int64_t>(max_depth));
	}
	return StackChecker(*this, extra_stack);
}

unique_ptr<Expression> ExpressionBinder::Bind(unique_ptr<ParsedExpression> &expr, optional_ptr<LogicalType> result_type,
                                              bool root_expression) {
	auto error = Bind(expr, 0, root_expression);
	if (error.HasError()) {
		auto retry = BindCorrelatedColumns(expr, error);
		if (retry.HasError()) {
			if (!CombineMissingColumns(error, retry.error)) {
				error = std::move(retry.error);
			}
			error.Throw();
		}
		auto &bound_expr = BoundExpression::GetExpression(*expr);
		ExtractCorrelatedExpressions(binder, *bound_expr);
	}
	auto result = std::move(BoundExpression::GetExpression(*expr));
	if (target_type.id() != LogicalTypeId::INVALID) {
		result = BoundCastExpression::AddCastToType(context, std::move(result), target_type);
	} else {
		if (!binder.CanContainNulls() && ContainsNullType(result->return_type)) {
			// the internal NULL type never leaves a root bind
			auto exchanged = ExchangeNullType(result->return_type);
			result = BoundCastExpression::AddCastToType(context, std::move(result), exchanged);
		}
		if (result->return_type.id() == LogicalTypeId::UNKNOWN) {
			throw ParameterNotResolvedException();
		}
	}
	if (result_type && result_type.get() != &result->return_type) {
		*result_type = result->return_type;
	}
	return result;
}

ErrorData ExpressionBinder::Bind(unique_ptr<ParsedExpression> &expr, idx_t depth, bool root_expression) {
	auto query_location = expr->query_location;
	auto alias = expr->alias;
	if (expr->expression_class == ExpressionClass::BOUND_EXPRESSION) {
		return ErrorData();
	}
	auto result = BindExpression(expr, depth, root_expression);
	if (result.HasError()) {
		return std::move(result.error);
	}
	result.expression->query_location = query_location;
	expr = make_uniq<BoundExpression>(std::move(result.expression));
	auto &bound = expr->Cast<BoundExpression>();
	bound.alias = alias;
	if (!alias.empty()) {
		bound.expr->alias = alias;
	}
	return ErrorData();
}

void ExpressionBinder::BindChild(unique_ptr<ParsedExpression> &expr, idx_t depth, ErrorData &error) {
	if (!expr) {
		return;
	}
	auto child_error = Bind(expr, depth);
	if (!error.HasError()) {
		error = std::move(child_error);
	}
}

BindResult ExpressionBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto stack_checker = StackCheck(*expr_ptr);
	auto &expr = *expr_ptr;
	switch (expr.expression_class) {
	case ExpressionClass::CASE:
		return BindExpression(expr.Cast<CaseExpression>(), depth);
	case ExpressionClass::CAST:
		return BindExpression(expr.Cast<CastExpression>(), depth);
	case ExpressionClass::COLUMN_REF:
		return BindExpression(expr.Cast<ColumnRefExpression>(), depth, root_expression);
	case ExpressionClass::COMPARISON:
		return BindExpression(expr.Cast<ComparisonExpression>(), depth);
	case ExpressionClass::CONJUNCTION:
		return BindExpression(expr.Cast<ConjunctionExpression>(), depth);
	case ExpressionClass::CONSTANT:
		return BindExpression(expr.Cast<ConstantExpression>(), depth);
	case ExpressionClass::FUNCTION: {
		auto &function = expr.Cast<FunctionExpression>();
		if (IsUnnestFunction(function.function_name)) {
			return BindUnnest(function, depth, root_expression);
		}
		return BindExpression(function, depth, expr_ptr);
	}
	case ExpressionClass::OPERATOR:
		return BindExpression(expr.Cast<OperatorExpression>(), depth);
	case ExpressionClass::STAR:
		return BindResult(ErrorData(BinderException::Unsupported(expr, "STAR expression is not supported here")));
	case ExpressionClass::SUBQUERY:
		return BindExpression(expr.Cast<SubqueryExpression>(), depth);
	case ExpressionClass::PARAMETER:
		return BindExpression(expr.Cast<ParameterExpression>(), depth);
	case ExpressionClass::COLLATE:
		return BindExpression(expr.Cast<CollateExpression>(), depth);
	case ExpressionClass::LAMBDA:
		// lambdas bind as arguments of the functions that take them, which arrive with lambda binding
		return BindResult(ErrorData(NotImplementedException("Binding lambda expressions is not implemented yet")));
	case ExpressionClass::POSITIONAL_REFERENCE:
		return BindPositionalReference(expr_ptr, depth, root_expression);
	case ExpressionClass::BETWEEN:
		return BindExpression(expr.Cast<BetweenExpression>(), depth);
	case ExpressionClass::LAMBDA_REF:
		return BindExpression(expr.Cast<LambdaRefExpression>(), depth);
	default:
		return BindResult(
		    ErrorData(NotImplementedException("Unimplemented expression class in ExpressionBinder::BindExpression: %s",
		                                      EnumUtil::ToChars<ExpressionClass>(expr.expression_class))));
	}
}

BindResult ExpressionBinder::BindUnsupportedExpression(ParsedExpression &expr, idx_t depth,
                                                       const std::string &message) {
	// an error inside a child is reported in preference to the clause's message
	ErrorData error;
	ParsedExpressionIterator::EnumerateChildren(
	    expr, [&](unique_ptr<ParsedExpression> &child) { BindChild(child, depth, error); });
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	return BindResult(ErrorData(BinderException::Unsupported(expr, message)));
}

BindResult ExpressionBinder::BindGroupingFunction(OperatorExpression &op, idx_t depth) {
	return BindResult("GROUPING function is not supported here");
}

BindResult ExpressionBinder::BindAggregate(FunctionExpression &expr, AggregateFunctionCatalogEntry &function,
                                           idx_t depth) {
	return BindUnsupportedExpression(expr, depth, UnsupportedAggregateMessage());
}

BindResult ExpressionBinder::BindUnnest(FunctionExpression &expr, idx_t depth, bool root_expression) {
	return BindUnsupportedExpression(expr, depth, UnsupportedUnnestMessage());
}

bool ExpressionBinder::TryBindAlias(ColumnRefExpression &colref, bool root_expression, BindResult &result) {
	return false;
}

bool ExpressionBinder::QualifyColumnAlias(const ColumnRefExpression &colref) {
	return false;
}

std::string ExpressionBinder::UnsupportedAggregateMessage() {
	return "Aggregate functions are not supported here";
}

std::string ExpressionBinder::UnsupportedUnnestMessage() {
	return "UNNEST not supported here";
}

bool ExpressionBinder::IsUnnestFunction(const std::string &function_name) {
	return function_name == "unnest" || function_name == "unlist";
}

void ExpressionBinder::SetCatalogLookupCallback(std::function<void(CatalogEntry &)> callback) {
	binder.SetCatalogLookupCallback(std::move(callback));
}

bool ExpressionBinder::ContainsType(const LogicalType &type, LogicalTypeId target) {
	if (type.id() == target) {
		return true;
	}
	switch (type.id()) {
	case LogicalTypeId::STRUCT:
		for (auto &child : StructType::GetChildTypes(type)) {
			if (ContainsType(child.second, target)) {
				return true;
			}
		}
		return false;
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
		return ContainsType(ListType::GetChildType(type), target);
	case LogicalTypeId::UNION:
		for (idx_t i = 0; i < UnionType::GetMemberCount(type); i++) {
			if (ContainsType(UnionType::GetMemberType(type, i), target)) {
				return true;
			}
		}
		return false;
	case LogicalTypeId::ARRAY:
		return ContainsType(ArrayType::GetChildType(type), target);
	default:
		return false;
	}
}

bool ExpressionBinder::ContainsNullType(const LogicalType &type) {
	return ContainsType(type, LogicalTypeId::SQLNULL);
}

LogicalType ExpressionBinder::ExchangeType(const LogicalType &type, LogicalTypeId target, const LogicalType &new_type) {
	if (type.id() == target) {
		return new_type;
	}
	switch (type.id()) {
	case LogicalTypeId::STRUCT: {
		child_list_t<LogicalType> children;
		for (auto &child : StructType::GetChildTypes(type)) {
			children.emplace_back(child.first, ExchangeType(child.second, target, new_type));
		}
		return LogicalType::STRUCT(std::move(children));
	}
	case LogicalTypeId::LIST:
		return LogicalType::LIST(ExchangeType(ListType::GetChildType(type), target, new_type));
	case LogicalTypeId::MAP:
		return LogicalType::MAP(ExchangeType(ListType::GetChildType(type), target, new_type));
	case LogicalTypeId::UNION: {
		child_list_t<LogicalType> members;
		for (idx_t i = 0; i < UnionType::GetMemberCount(type); i++) {
			members.emplace_back(UnionType::GetMemberName(type, i),
			                     ExchangeType(UnionType::GetMemberType(type, i), target, new_type));
		}
		return LogicalType::UNION(std::move(members));
	}
	case LogicalTypeId::ARRAY:
		return LogicalType::ARRAY(ExchangeType(ArrayType::GetChildType(type), target, new_type),
		                          ArrayType::GetSize(type));
	default:
		return type;
	}
}

LogicalType ExpressionBinder::ExchangeNullType(const LogicalType &type) {
	return ExchangeType(type, LogicalTypeId::SQLNULL, LogicalType::INTEGER);
}

LogicalType ExpressionBinder::GetExpressionReturnType(const Expression &expr) {
	if (expr.expression_class == ExpressionClass::BOUND_CONSTANT) {
		auto &constant = expr.Cast<BoundConstantExpression>();
		// untyped literals compete as literal types, so that a literal can reach overloads
		// that a column of its natural type could not reach as cheaply
		if (expr.return_type.id() == LogicalTypeId::VARCHAR && StringType::GetCollation(expr.return_type).empty()) {
			return LogicalType(LogicalTypeId::STRING_LITERAL);
		}
		if (!constant.value.IsNull() && expr.return_type.IsIntegral()) {
			return LogicalType::INTEGER_LITERAL(constant.value);
		}
	}
	return expr.return_type;
}

} // namespace vellum
