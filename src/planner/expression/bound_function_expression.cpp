#include "vellum/planner/expression/bound_function_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundFunctionExpression::BoundFunctionExpression(LogicalType return_type_p, ScalarFunction bound_function,
                                                 vector<unique_ptr<Expression>> arguments,
                                                 unique_ptr<FunctionData> bind_data_p, bool is_operator_p)
    : Expression(ExpressionType::BOUND_FUNCTION, ExpressionClass::BOUND_FUNCTION, std::move(return_type_p)),
      function(std::move(bound_function)), children(std::move(arguments)), bind_data(std::move(bind_data_p)),
      is_operator(is_operator_p) {
}

BoundFunctionExpression::~BoundFunctionExpression() = default;

bool BoundFunctionExpression::IsFoldable() const {
	if (function.stability == FunctionStability::VOLATILE) {
		return false;
	}
	for (auto &child : children) {
		if (!child->IsFoldable()) {
			return false;
		}
	}
	return true;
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

} // namespace vellum
