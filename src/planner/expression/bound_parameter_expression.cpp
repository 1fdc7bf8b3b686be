#include "vellum/planner/expression/bound_parameter_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/planner/expression_iterator.hpp"

namespace vellum {

BoundParameterData::BoundParameterData() : return_type(LogicalTypeId::UNKNOWN) {}

namespace {

// A client's uncollated VARCHAR stays a string literal, so that the binder may still convert it
// implicitly to the type the parameter's place asks for.
LogicalType ClientValueType(const LogicalType &type) {
	if (type.id() == LogicalTypeId::VARCHAR && StringType::GetCollation(type).empty()) {
		return LogicalType(LogicalTypeId::STRING_LITERAL);
	}
	return type;
}

} // namespace

BoundParameterData::BoundParameterData(Value value_p)
    : value(std::move(value_p)), return_type(ClientValueType(value.type())) {}

BoundParameterData::BoundParameterData(Value value_p, LogicalType return_type_p)
    : value(std::move(value_p)), return_type(std::move(return_type_p)) {}

BoundParameterExpression::BoundParameterExpression(std::string identifier_p)
    : Expression(ExpressionType::VALUE_PARAMETER, ExpressionClass::BOUND_PARAMETER, LogicalType::UNKNOWN),
      identifier(std::move(identifier_p)) {}

BoundParameterExpression::BoundParameterExpression(bound_parameter_map_t &global_parameter_set,
                                                   std::string identifier_p, LogicalType return_type,
                                                   shared_ptr<BoundParameterData> parameter_data_p)
    : Expression(ExpressionType::VALUE_PARAMETER, ExpressionClass::BOUND_PARAMETER, std::move(return_type)),
      identifier(std::move(identifier_p)) {
	// every node of one identifier read with one set shares the data read first
	auto entry = global_parameter_set.find(identifier);
	if (entry != global_parameter_set.end()) {
		parameter_data = entry->second;
	} else {
		global_parameter_set[identifier] = parameter_data_p;
		parameter_data = std::move(parameter_data_p);
	}
}

std::string BoundParameterExpression::ToString() const {
	return "$" + identifier;
}

hash_t BoundParameterExpression::Hash() const {
	return Expression::Hash() ^ vellum::Hash(identifier.c_str(), identifier.size());
}

bool BoundParameterExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	return StringUtil::CIEquals(identifier, other_p.Cast<BoundParameterExpression>().identifier);
}

unique_ptr<Expression> BoundParameterExpression::Copy() const {
	auto copy = make_uniq<BoundParameterExpression>(identifier);
	copy->parameter_data = parameter_data;
	CopyProperties(*copy);
	return std::move(copy);
}

void BoundParameterExpression::Invalidate(Expression &expr) {
	if (expr.GetExpressionType() != ExpressionType::VALUE_PARAMETER) {
		throw InternalException("BoundParameterExpression::Invalidate requires a parameter as input");
	}
	auto &parameter = expr.Cast<BoundParameterExpression>();
	parameter.return_type = LogicalType::SQLNULL;
	if (!parameter.parameter_data) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	parameter.parameter_data->return_type = LogicalType(LogicalTypeId::INVALID);
}

void BoundParameterExpression::InvalidateRecursive(Expression &expr) {
	if (expr.GetExpressionType() == ExpressionType::VALUE_PARAMETER) {
		Invalidate(expr);
		return;
	}
	ExpressionIterator::EnumerateChildren(expr, [](Expression &child) { InvalidateRecursive(child); });
}

} // namespace vellum
