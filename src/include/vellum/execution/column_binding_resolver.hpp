#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"

#include <unordered_set>

namespace vellum {

//! Turns the symbolic column references of a finished logical plan into positions in the
//! input chunks of their operators: walking the plan bottom-up, it keeps the bindings (and,
//! where known, the types) of the chunk that the expressions being resolved will read, and
//! replaces every BoundColumnRefExpression by a BoundReferenceExpression holding the position
//! of its binding there, checking that the types agree.
//!
//! One resolver serves one plan, on the planning thread; the plan is changed in place.
class ColumnBindingResolver : public LogicalOperatorVisitor {
public:
	//! With check_only the references are looked up and type-tested but left in place.
	explicit ColumnBindingResolver(bool check_only = false);

	//! Resolves every reference in the subtree of op; afterwards `current_bindings` and
	//! `current_types` describe what op's parent reads. InternalException for a reference
	//! that the plan does not provide or whose type differs.
	void VisitOperator(LogicalOperator &op) override;

	//! A hook for plan checks; it checks nothing.
	static void Verify(LogicalOperator &op);
	//! The table indexes of the subtree. InternalException "Duplicate table index \"%lld\"
	//! found" when one occurs twice.
	static std::unordered_set<idx_t> VerifyInternal(LogicalOperator &op);

	//! The bindings of the chunk the current expressions read, in column order.
	vector<ColumnBinding> current_bindings;
	//! Their types; empty when no types are known (then no type check is made).
	vector<LogicalType> current_types;

protected:
	unique_ptr<Expression> VisitReplace(BoundColumnRefExpression &expr, unique_ptr<Expression> *expr_ptr) override;

private:
	//! The bindings and types of op's output become the current ones.
	void TakeOutput(LogicalOperator &op);
	void VisitComparisonJoin(LogicalOperator &op);
	void VisitDelimJoin(LogicalOperator &op);
	void VisitAnyJoin(LogicalOperator &op);

	bool check_only;
};

} // namespace vellum
