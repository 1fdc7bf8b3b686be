#include "vellum/planner/expression/bound_aggregate_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundAggregateExpression::BoundAggregateExpression(AggregateFunction function_p,
                                                   vector<unique_ptr<Expression>> children_p,
                                                   unique_ptr<Expression> filter_p,
                                                   unique_ptr<FunctionData> bind_data_p,
                                                   AggregateType aggregate_type_p)
    : Expression(ExpressionType::BOUND_AGGREGATE, ExpressionClass::BOUND_AGGREGATE, function_p.return_type),
      function(std::move(function_p)), children(std::move(children_p)), bind_data(std::move(bind_data_p)),
      aggregate_type(aggregate_type_p), filter(std::move(filter_p)) {
}

BoundAggregateExpression::~BoundAggregateExpression() = default;

bool BoundAggregateExpression::IsFoldable() const {
	return false;
}

unique_ptr<Expression> BoundAggregateExpression::Copy() const {
	vector<unique_ptr<Expression>> new_children;
	for (auto &child : children) {
		new_children.push_back(child->Copy());
	}
	unique_ptr<FunctionData> new_bind_data = bind_data ? bind_data->Copy() : nullptr;
	unique_ptr<Expression> new_filter = filter ? filter->Copy() : nullptr;
	auto copy = make_uniq<BoundAggregateExpression>(function, std::move(new_children), std::move(new_filter),
	                                                std::move(new_bind_data), aggregate_type);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
