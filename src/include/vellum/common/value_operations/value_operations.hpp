#pragma once

namespace vellum {

class Value;

//! Comparisons of two Values one pair at a time, outside the vectorised kernels: the Value
//! operators, constant folding, catalog defaults and hash maps keyed by values rest on them.
//!
//! The plain family raises InternalException "Comparison on NULL values" when either operand
//! is NULL. The DISTINCT family treats NULL as an ordinary value that equals NULL and sorts
//! after every other value; it never raises for NULL. Operands of different types are
//! compared in their common type; a pair that cannot be brought to it compares unequal and
//! neither greater. Nested elements always compare through the DISTINCT family.
//! Stateless; safe on any thread as long as the operands are not changed meanwhile.
struct ValueOperations {
	static bool Equals(const Value &left, const Value &right);
	static bool NotEquals(const Value &left, const Value &right);
	static bool GreaterThan(const Value &left, const Value &right);
	static bool GreaterThanEquals(const Value &left, const Value &right);
	static bool LessThan(const Value &left, const Value &right);
	static bool LessThanEquals(const Value &left, const Value &right);

	static bool NotDistinctFrom(const Value &left, const Value &right);
	static bool DistinctFrom(const Value &left, const Value &right);
	static bool DistinctGreaterThan(const Value &left, const Value &right);
	static bool DistinctGreaterThanEquals(const Value &left, const Value &right);
	static bool DistinctLessThan(const Value &left, const Value &right);
	static bool DistinctLessThanEquals(const Value &left, const Value &right);
};

} // namespace vellum
