#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <unordered_set>

namespace vellum {

class Expression;

//! Which inputs of a join an expression reads: neither, the left, the right, or both. Filter
//! placement and join-condition extraction route expressions by it.
struct JoinSide {
	enum JoinValue : uint8_t { NONE = 0, LEFT = 1, RIGHT = 2, BOTH = 3 };

	JoinSide() = default;
	constexpr JoinSide(JoinValue value) : value(value) {} // NOLINT: used as the enum it wraps

	operator JoinValue() const { return value; } // NOLINT: switches over the side

	//! The side that covers both: the other one when either is NONE, BOTH when they differ.
	static JoinSide CombineJoinSide(JoinSide left, JoinSide right);
	//! LEFT when the left set holds the table index, otherwise RIGHT (the right set is not
	//! consulted).
	static JoinSide GetJoinSide(idx_t table_binding, const std::unordered_set<idx_t> &left_bindings,
	                            const std::unordered_set<idx_t> &right_bindings);
	//! The combination of the sides of every table index of the set; NONE for an empty set.
	static JoinSide GetJoinSide(const std::unordered_set<idx_t> &bindings,
	                            const std::unordered_set<idx_t> &left_bindings,
	                            const std::unordered_set<idx_t> &right_bindings);
	//! The sides the expression's column references read. A subquery counts the outer columns
	//! it is correlated with, and one correlated more than one level out is BOTH. Throws
	//! NotImplementedException "Non-inner join on correlated columns not supported" for a
	//! column reference of an enclosing query.
	static JoinSide GetJoinSide(Expression &expression, const std::unordered_set<idx_t> &left_bindings,
	                            const std::unordered_set<idx_t> &right_bindings);

	JoinValue value = NONE;
};

} // namespace vellum
