#include "vellum/planner/expression/bound_function_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

BoundFunctionExpression::BoundFunctionExpression(LogicalType return_type_p, ScalarFunction bound_function,
                                                 vector<unique_ptr<Expression>> arguments,
                                                 unique_ptr<FunctionData> bind_data_p, bool is_operator_p)
    : Expression(ExpressionType::BOUND_FUNCTION, ExpressionClass::BOUND_FUNCTION, std::move(return_type_p)),
      function(std::move(bound_function)), children(std::move(arguments)), bind_data(std::move(bind_data_p)),
      is_operator(is_operator_p) {}

BoundFunctionExpression::~BoundFunctionExpression() = default;

bool BoundFunctionExpression::IsFoldable() const {
	if (function.stability == FunctionStability::VOLATILE) {
		return false;
	}
	return Expression::IsFoldable();
}

bool BoundFunctionExpression::IsVolatile() const {
	if (function.stability == FunctionStability::VOLATILE) {
		return true;
	}
	return Expression::IsVolatile();
}

bool BoundFunctionExpression::IsConsistent() const {
	if (function.stability != FunctionStability::CONSISTENT) {
		return false;
	}
	return Expression::IsConsistent();
}

bool BoundFunctionExpression::CanThrow() const {
	if (function.errors == FunctionErrors::CAN_THROW_RUNTIME_ERROR) {
		return true;
	}
	return Expression::CanThrow();
}

std::string BoundFunctionExpression::ToString() const {
	auto &name = function.name;
	if (is_operator) {
		if (children.size() == 1) {
			if (StringUtil::Contains(name, "__postfix")) {
				return "((" + children[0]->ToString() + ")" + StringUtil::Replace(name, "__postfix", "") + ")";
			}
			return name + "(" + children[0]->ToString() + ")";
		}
		if (children.size() == 2) {
			return StringUtil::Format("(%s %s %s)", children[0]->ToString(), name, children[1]->ToString());
		}
	}
	std::string result = KeywordHelper::WriteOptionallyQuoted(name, '"', true) + "(";
	for (idx_t i = 0; i < children.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += children[i]->ToString();
	}
	return result + ")";
}

bool BoundFunctionExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundFunctionExpression>();
	if (!(function == other.function)) {
		return false;
	}
	if (!Expression::ListEquals(children, other.children)) {
		return false;
	}
	return FunctionData::Equals(bind_data.get(), other.bind_data.get());
}

unique_ptr<Expression> BoundFunctionExpression::Copy() const {
	vector<unique_ptr<Expression>> new_children;
	for (auto &child : children) {
		new_children.push_back(child->Copy());
	}
	unique_ptr<FunctionData> new_bind_data = bind_data ? bind_data->Copy() : nullptr;
	auto copy = make_uniq<BoundFunctionExpression>(return_type, function, std::move(new_children),
	                                               std::move(new_bind_data), is_operator);
	CopyProperties(*copy);
	return std::move(copy);
}

void BoundFunctionExpression::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serializing the function expression \"%s\" is not implemented yet", function.name);
}

} // namespace vellum
