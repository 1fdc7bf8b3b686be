#pragma once

#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

class BoundSubqueryRef;
class LogicalOperator;

//! A table function call in FROM, bound: the operator it plans to (the LogicalGet, or what wraps
//! or replaces it) and, for a call that reads a table or subquery argument, that input bound in
//! its own binder. Planning hangs the input under the deepest operator of `get`.
class BoundTableFunction : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::TABLE_FUNCTION;

	explicit BoundTableFunction(unique_ptr<LogicalOperator> get);
	~BoundTableFunction() override;

	unique_ptr<LogicalOperator> get;
	//! The input relation; null for a call with constant arguments only.
	unique_ptr<BoundSubqueryRef> subquery;
};

} // namespace vellum
