#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! NOT NULL on the column at a physical index.
class BoundNotNullConstraint : public BoundConstraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::NOT_NULL;

	explicit BoundNotNullConstraint(PhysicalIndex index) : BoundConstraint(TYPE), index(index) {}

	PhysicalIndex index;

public:
	unique_ptr<BoundConstraint> Copy() const override;
};

//! CHECK with its bound expression and the physical columns it reads.
class BoundCheckConstraint : public BoundConstraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::CHECK;

	BoundCheckConstraint() : BoundConstraint(TYPE) {}

	//! The bound condition.
	unique_ptr<Expression> expression;
	//! The stored columns the condition reads.
	physical_index_set_t bound_columns;

public:
	//! InternalException "Attempted to dereference unique_ptr that is NULL!" without expression.
	unique_ptr<BoundConstraint> Copy() const override;
};

//! UNIQUE or PRIMARY KEY over a set of physical columns.
class BoundUniqueConstraint : public BoundConstraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::UNIQUE;

	BoundUniqueConstraint(vector<PhysicalIndex> keys, physical_index_set_t key_set, bool is_primary_key)
	    : BoundConstraint(TYPE), keys(std::move(keys)), key_set(std::move(key_set)), is_primary_key(is_primary_key) {}

	//! In constraint order.
	vector<PhysicalIndex> keys;
	physical_index_set_t key_set;
	bool is_primary_key;

public:
	unique_ptr<BoundConstraint> Copy() const override;
};

//! FOREIGN KEY with the physical columns of both sides.
class BoundForeignKeyConstraint : public BoundConstraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::FOREIGN_KEY;

	BoundForeignKeyConstraint(ForeignKeyInfo info, physical_index_set_t pk_key_set, physical_index_set_t fk_key_set)
	    : BoundConstraint(TYPE), info(std::move(info)), pk_key_set(std::move(pk_key_set)),
	      fk_key_set(std::move(fk_key_set)) {}

	ForeignKeyInfo info;
	physical_index_set_t pk_key_set;
	physical_index_set_t fk_key_set;

public:
	unique_ptr<BoundConstraint> Copy() const override;
};

} // namespace vellum
