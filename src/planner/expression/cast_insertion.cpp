// Where binders, rules and planners ask for a value of a given type: the cast is added only when
// the type does not fit already, and placeholders (parameters, DEFAULT) take the type instead of
// being wrapped, so that the type reaches the value that is supplied or defaulted later.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

void CheckNotNull(const unique_ptr<Expression> &expr) {
	if (!expr) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
}

//! Whether a list-typed expression already fits a list target whose element type is ANY or
//! equal to its own.
bool ListFitsTarget(const LogicalType &source, const LogicalType &target) {
	if (source.id() != LogicalTypeId::LIST || target.id() != LogicalTypeId::LIST) {
		return false;
	}
	if (!source.AuxInfo() || !target.AuxInfo()) {
		return false;
	}
	auto &target_element = ListType::GetChildType(target);
	return target_element.id() == LogicalTypeId::ANY || target_element == ListType::GetChildType(source);
}

//! Every use of a parameter records the one type it was cast to in the shared data; two uses
//! that disagree, or a use that asks for no valid type, leave it INVALID so that the statement is
//! bound again with the values the caller supplies.
void RetypeParameter(BoundParameterExpression &parameter, const LogicalType &target_type) {
	if (!parameter.parameter_data) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	auto &shared_type = parameter.parameter_data->return_type;
	if (!target_type.IsValid()) {
		shared_type = LogicalType(LogicalTypeId::INVALID);
	} else if (shared_type.id() == LogicalTypeId::UNKNOWN) {
		shared_type = target_type;
	} else if (shared_type.id() != LogicalTypeId::INVALID && shared_type != target_type) {
		shared_type = LogicalType(LogicalTypeId::INVALID);
	}
	parameter.return_type = target_type;
}

unique_ptr<Expression> AddCastExpressionInternal(unique_ptr<Expression> expr, const LogicalType &target_type,
                                                 BoundCastInfo bound_cast, bool try_cast) {
	// a literal reports its literal type here, so that it is always given a cast to the type
	// it was chosen for
	if (ExpressionBinder::GetExpressionReturnType(*expr) == target_type) {
		return expr;
	}
	if (ListFitsTarget(expr->return_type, target_type)) {
		return expr;
	}
	auto query_location = expr->query_location;
	auto result = make_uniq<BoundCastExpression>(std::move(expr), target_type, std::move(bound_cast), try_cast);
	result->query_location = query_location;
	return std::move(result);
}

unique_ptr<Expression> AddCastToTypeInternal(unique_ptr<Expression> expr, const LogicalType &target_type,
                                             CastFunctionSet &cast_functions, GetCastFunctionInput &input,
                                             bool try_cast) {
	if (expr->GetExpressionClass() == ExpressionClass::BOUND_PARAMETER) {
		RetypeParameter(expr->Cast<BoundParameterExpression>(), target_type);
		return expr;
	}
	if (expr->GetExpressionClass() == ExpressionClass::BOUND_DEFAULT) {
		expr->return_type = target_type;
	}
	if (!target_type.IsValid()) {
		return expr;
	}
	auto bound_cast = cast_functions.GetCastFunction(expr->return_type, target_type, input);
	return AddCastExpressionInternal(std::move(expr), target_type, std::move(bound_cast), try_cast);
}

bool IsTimestampKind(LogicalTypeId id) {
	switch (id) {
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_NS:
	case LogicalTypeId::TIMESTAMP_TZ:
		return true;
	default:
		return false;
	}
}

//! The answer for a timestamp source, or nothing when the target is no temporal type that the
//! timestamp rules decide.
bool TimestampCastIsInvertible(LogicalTypeId source, LogicalTypeId target, bool &decided) {
	decided = true;
	switch (target) {
	case LogicalTypeId::DATE:
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIME_TZ:
		return false;
	case LogicalTypeId::TIMESTAMP_S:
		return source == LogicalTypeId::TIMESTAMP_S;
	case LogicalTypeId::TIMESTAMP_MS:
		return source == LogicalTypeId::TIMESTAMP_S || source == LogicalTypeId::TIMESTAMP_MS;
	case LogicalTypeId::TIMESTAMP:
		return source == LogicalTypeId::TIMESTAMP_S || source == LogicalTypeId::TIMESTAMP_MS ||
		       source == LogicalTypeId::TIMESTAMP;
	case LogicalTypeId::TIMESTAMP_NS:
		return source != LogicalTypeId::TIMESTAMP_TZ;
	case LogicalTypeId::TIMESTAMP_TZ:
		return source == LogicalTypeId::TIMESTAMP_TZ;
	default:
		decided = false;
		return false;
	}
}

} // namespace

unique_ptr<Expression> BoundCastExpression::AddCastToType(ClientContext &context, unique_ptr<Expression> expr,
                                                          const LogicalType &target_type, bool try_cast) {
	auto &cast_functions = CastFunctionSet::Get(context);
	GetCastFunctionInput input(context);
	CheckNotNull(expr);
	input.query_location = expr->query_location;
	return AddCastToTypeInternal(std::move(expr), target_type, cast_functions, input, try_cast);
}

unique_ptr<Expression> BoundCastExpression::AddDefaultCastToType(unique_ptr<Expression> expr,
                                                                 const LogicalType &target_type, bool try_cast) {
	CastFunctionSet default_casts;
	GetCastFunctionInput input;
	CheckNotNull(expr);
	input.query_location = expr->query_location;
	return AddCastToTypeInternal(std::move(expr), target_type, default_casts, input, try_cast);
}

unique_ptr<Expression> BoundCastExpression::AddArrayCastToList(ClientContext &context, unique_ptr<Expression> expr) {
	CheckNotNull(expr);
	if (expr->return_type.id() != LogicalTypeId::ARRAY) {
		return expr;
	}
	auto list_type = LogicalType::LIST(ArrayType::GetChildType(expr->return_type));
	return AddCastToType(context, std::move(expr), list_type);
}

bool BoundCastExpression::CastIsInvertible(const LogicalType &source_type, const LogicalType &target_type) {
	auto source = source_type.id();
	auto target = target_type.id();
	if (source == LogicalTypeId::BOOLEAN) {
		return false;
	}
	if (target == LogicalTypeId::FLOAT || target == LogicalTypeId::DOUBLE || target == LogicalTypeId::BOOLEAN ||
	    source == LogicalTypeId::FLOAT || source == LogicalTypeId::DOUBLE) {
		return false;
	}
	if (source == LogicalTypeId::DECIMAL || target == LogicalTypeId::DECIMAL) {
		uint8_t source_width, source_scale;
		uint8_t target_width, target_scale;
		if (!source_type.GetDecimalProperties(source_width, source_scale) ||
		    !target_type.GetDecimalProperties(target_width, target_scale)) {
			return false;
		}
		// a wider target never loses digits on the way there; a smaller scale loses the fraction
		return target_scale >= source_scale;
	}
	if (IsTimestampKind(source)) {
		bool decided;
		auto result = TimestampCastIsInvertible(source, target, decided);
		if (decided) {
			return result;
		}
	} else if (source == LogicalTypeId::VARCHAR || source == LogicalTypeId::TIME_TZ || source == LogicalTypeId::BIT) {
		return false;
	}
	if (target == LogicalTypeId::VARCHAR) {
		return source == LogicalTypeId::DATE || source == LogicalTypeId::TIME || IsTimestampKind(source);
	}
	if (source_type.IsSigned()) {
		return !target_type.IsUnsigned();
	}
	return true;
}

bool BoundCastExpression::CanThrow() const {
	if (!child) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto &source_type = child->return_type;
	if (source_type.id() != return_type.id()) {
		// narrowing: the source is the larger of the two types
		auto max_type = LogicalType::ForceMaxLogicalType(return_type, source_type);
		if (max_type == LogicalType(source_type.id())) {
			return true;
		}
	}
	return child->CanThrow();
}

} // namespace vellum
