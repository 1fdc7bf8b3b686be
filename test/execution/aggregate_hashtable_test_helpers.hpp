#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

namespace vellum {

//! Bound aggregates as the binder would hand them to an aggregate operator: count(*),
//! count(x) and max(x) over BIGINT payload columns.
class TestAggregates {
public:
	void AddCountStar() {
		Add(CountStarFun::GetFunction(), {});
	}
	void AddCount(const LogicalType &type) {
		Add(CountFunctionBase::GetFunction(), {type});
	}
	void AddMax(ClientContext &context, const LogicalType &type) {
		auto function = MaxFunction::GetFunction();
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(make_uniq<BoundReferenceExpression>(type, 0));
		auto bind_data = function.bind(context, function, arguments);
		Add(std::move(function), {type}, std::move(bind_data));
	}

	vector<BoundAggregateExpression *> Bindings() const {
		vector<BoundAggregateExpression *> result;
		for (auto &expression : expressions) {
			result.push_back(expression.get());
		}
		return result;
	}
	vector<AggregateObject> Objects() const { return AggregateObject::CreateAggregateObjects(Bindings()); }
	//! The payload column types, aggregate after aggregate.
	vector<LogicalType> PayloadTypes() const {
		vector<LogicalType> result;
		for (auto &expression : expressions) {
			for (auto &child : expression->children) {
				result.push_back(child->return_type);
			}
		}
		return result;
	}

private:
	void Add(AggregateFunction function, vector<LogicalType> argument_types, unique_ptr<FunctionData> bind_data = nullptr) {
		vector<unique_ptr<Expression>> children;
		for (auto &type : argument_types) {
			children.push_back(make_uniq<BoundReferenceExpression>(type, children.size()));
		}
		expressions.push_back(make_uniq<BoundAggregateExpression>(std::move(function), std::move(children), nullptr,
		                                                          std::move(bind_data), AggregateType::NON_DISTINCT));
	}

	vector<unique_ptr<BoundAggregateExpression>> expressions;
};

} // namespace vellum
