#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/bind_result.hpp"

#include <unordered_set>

namespace vellum {

class ColumnRefExpression;
class ExpressionBinder;
class ParsedExpression;
class SelectBindState;

//! Expands a select-list alias used in WHERE, HAVING or QUALIFY into a fresh copy of the aliased
//! expression and binds the copy with the clause's binder. Lives as long as the clause binder
//! that uses it; the bind state belongs to the SELECT node.
class ColumnAliasBinder {
public:
	explicit ColumnAliasBinder(SelectBindState &bind_state);

	//! Whether the reference is unqualified and names a select-list alias.
	bool QualifyColumnAlias(const ColumnRefExpression &colref) const;
	//! Replaces the reference in the slot by a copy of the aliased entry and binds it with
	//! `enclosing_binder`; false (nothing changed) when the reference is no alias or names the
	//! alias being expanded. An error while binding the copy is returned in `result`.
	bool BindAlias(ExpressionBinder &enclosing_binder, unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	               bool root_expression, BindResult &result);

private:
	SelectBindState &bind_state;
	std::unordered_set<idx_t> positions_in_expansion;
};

} // namespace vellum
