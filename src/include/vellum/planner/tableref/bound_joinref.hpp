#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/enums/joinref_type.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/correlated_columns.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

class Binder;

//! A bound join: both sides with the child binders they were bound in, the bound condition
//! (ON and the conditions made from USING/NATURAL), and whether the right side refers to the
//! left one (LATERAL) with the columns it refers to.
class BoundJoinRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::JOIN;

	explicit BoundJoinRef(JoinRefType ref_type);
	~BoundJoinRef() override;

	shared_ptr<Binder> left_binder;
	shared_ptr<Binder> right_binder;
	unique_ptr<BoundTableRef> left;
	unique_ptr<BoundTableRef> right;
	//! May be null.
	unique_ptr<Expression> condition;
	vector<unique_ptr<Expression>> duplicate_eliminated_columns;
	bool delim_flipped = false;
	JoinType join_type = JoinType::INNER;
	JoinRefType ref_type;
	bool lateral = false;
	//! The right binder's correlated columns.
	CorrelatedColumns correlated_columns;
	//! The table index of the mark column of a MARK join.
	idx_t mark_index = DConstants::INVALID_INDEX;
};

} // namespace vellum
