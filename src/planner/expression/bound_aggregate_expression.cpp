#include "vellum/planner/expression/bound_aggregate_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

BoundAggregateExpression::BoundAggregateExpression(AggregateFunction function_p,
                                                   vector<unique_ptr<Expression>> children_p,
                                                   unique_ptr<Expression> filter_p,
                                                   unique_ptr<FunctionData> bind_data_p, AggregateType aggregate_type_p)
    : Expression(ExpressionType::BOUND_AGGREGATE, ExpressionClass::BOUND_AGGREGATE, function_p.return_type),
      function(std::move(function_p)), children(std::move(children_p)), bind_data(std::move(bind_data_p)),
      aggregate_type(aggregate_type_p), filter(std::move(filter_p)) {}

BoundAggregateExpression::~BoundAggregateExpression() = default;

bool BoundAggregateExpression::IsFoldable() const {
	return false;
}

std::string BoundAggregateExpression::ToString() const {
	std::string result = KeywordHelper::WriteOptionallyQuoted(function.name, '"', true) + "(";
	if (IsDistinct()) {
		result += "DISTINCT ";
	}
	for (idx_t i = 0; i < children.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += children[i]->ToString();
	}
	if (order_bys && !order_bys->orders.empty()) {
		if (children.empty()) {
			result += ") WITHIN GROUP (";
		}
		result += " ORDER BY ";
		for (idx_t i = 0; i < order_bys->orders.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += order_bys->orders[i].ToString();
		}
	}
	result += ")";
	if (filter) {
		result += " FILTER (WHERE " + filter->ToString() + ")";
	}
	return result;
}

bool BoundAggregateExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundAggregateExpression>();
	if (aggregate_type != other.aggregate_type) {
		return false;
	}
	auto &left = function;
	auto &right = other.function;
	if (left.state_size != right.state_size || left.initialize != right.initialize || left.update != right.update ||
	    left.combine != right.combine || left.finalize != right.finalize || left.window != right.window) {
		return false;
	}
	if (children.size() != other.children.size()) {
		return false;
	}
	if (!Expression::Equals(filter, other.filter)) {
		return false;
	}
	if (!Expression::ListEquals(children, other.children)) {
		return false;
	}
	if (!FunctionData::Equals(bind_data.get(), other.bind_data.get())) {
		return false;
	}
	return BoundOrderModifier::Equals(order_bys, other.order_bys);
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
	if (order_bys) {
		copy->order_bys = order_bys->Copy();
	}
	return std::move(copy);
}

void BoundAggregateExpression::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serializing the aggregate expression \"%s\" is not implemented yet", function.name);
}

} // namespace vellum
