#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

class Binder;
class BoundQueryNode;

//! A subquery (or a view's query) in FROM: the node bound in its child binder, which must live
//! until the node is planned in it.
class BoundSubqueryRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::SUBQUERY;

	BoundSubqueryRef(shared_ptr<Binder> binder, unique_ptr<BoundQueryNode> subquery);
	~BoundSubqueryRef() override;

	shared_ptr<Binder> binder;
	unique_ptr<BoundQueryNode> subquery;
};

} // namespace vellum
