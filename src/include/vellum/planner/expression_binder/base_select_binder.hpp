#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

class BoundSelectNode;
class WindowExpression;
struct BoundGroupInformation;

//! The common base of the binders of a SELECT list, HAVING and QUALIFY: every expression is
//! first matched against the GROUP BY groups; aggregates are registered in the node's aggregate
//! list and replaced by references to their results; GROUPING calls likewise.
class BaseSelectBinder : public ExpressionBinder {
public:
	BaseSelectBinder(Binder &binder, ClientContext &context, BoundSelectNode &node, BoundGroupInformation &info);

	bool BoundAggregates() const { return bound_aggregate; }
	void ResetBindings() { bound_aggregate = false; }

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	BindResult BindGroupingFunction(OperatorExpression &op, idx_t depth) override;
	BindResult BindAggregate(FunctionExpression &aggregate, AggregateFunctionCatalogEntry &function,
	                         idx_t depth) override;

	//! Window functions arrive with window binding.
	virtual BindResult BindWindow(WindowExpression &expr, idx_t depth);
	virtual BindResult BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression);

	//! The group the expression is, or INVALID_INDEX.
	idx_t TryBindGroup(ParsedExpression &expr);
	BindResult BindGroup(ParsedExpression &expr, idx_t depth, idx_t group_index);

	bool inside_window = false;
	//! Set by every aggregate bound here (also one that then failed).
	bool bound_aggregate = false;
	BoundSelectNode &node;
	BoundGroupInformation &info;
};

//! The fraction of an ordered-set aggregate checked for the range [0, 1] and negated for a
//! descending order. BinderException "PERCENTILEs can only take parameters in the range [0, 1]".
Value NegatePercentileValue(const Value &value, bool desc);
//! Whether the expression is determined by the dependencies (equal to one, constant, or built
//! only from dependent parts).
bool IsFunctionallyDependent(const unique_ptr<Expression> &expr, const vector<unique_ptr<Expression>> &deps);

} // namespace vellum
