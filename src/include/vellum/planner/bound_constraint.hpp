#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/constraint.hpp"

namespace vellum {

//! A table constraint bound to the table's physical columns.
class BoundConstraint {
public:
	explicit BoundConstraint(ConstraintType type) : type(type) {}
	virtual ~BoundConstraint() = default;

	ConstraintType type;

public:
	//! An owned deep copy.
	virtual unique_ptr<BoundConstraint> Copy() const = 0;

	//! InternalException "Failed to cast constraint to type - bound constraint
	//! type mismatch" when the constraint is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

} // namespace vellum
