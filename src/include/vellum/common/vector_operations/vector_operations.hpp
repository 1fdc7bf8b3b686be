#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

class CastFunctionSet;
class ClientContext;
class Vector;
struct GetCastFunctionInput;
struct SelectionVector;
struct ValidityMask;

//! Static operations over whole vectors. Every operation runs on the calling thread, takes no
//! lock and keeps no state between calls; the vectors passed in belong to the caller for the
//! duration of the call (an input may be flattened in place when it is read through its
//! unified format).
struct VectorOperations {
	//===--------------------------------------------------------------------===//
	// Comparisons into a BOOLEAN vector
	//===--------------------------------------------------------------------===//
	// Row i of the result is the comparison of row i of left and right, NULL when either side
	// is NULL. The result must have physical type BOOL with every row valid on entry. Two
	// constant inputs give a constant result; otherwise the result is flat. The kernel is
	// chosen by the left input's physical type (the right input's for LessThan and
	// LessThanEquals, which swap the inputs); a right input of another physical type raises
	// InternalException.
	static void Equals(Vector &left, Vector &right, Vector &result, idx_t count);
	static void NotEquals(Vector &left, Vector &right, Vector &result, idx_t count);
	static void GreaterThan(Vector &left, Vector &right, Vector &result, idx_t count);
	static void GreaterThanEquals(Vector &left, Vector &right, Vector &result, idx_t count);
	static void LessThan(Vector &left, Vector &right, Vector &result, idx_t count);
	static void LessThanEquals(Vector &left, Vector &right, Vector &result, idx_t count);

	//===--------------------------------------------------------------------===//
	// NULL-aware comparisons into a BOOLEAN vector
	//===--------------------------------------------------------------------===//
	// Never NULL: two NULLs are not distinct, a NULL and a value are. Two constant inputs give
	// a constant result, anything else a flat one. Result of physical type BOOL.
	//! IS DISTINCT FROM.
	static void DistinctFrom(Vector &left, Vector &right, Vector &result, idx_t count);
	//! IS NOT DISTINCT FROM.
	static void NotDistinctFrom(Vector &left, Vector &right, Vector &result, idx_t count);

	//===--------------------------------------------------------------------===//
	// Three-valued boolean operators and NULL tests
	//===--------------------------------------------------------------------===//
	// Operands of physical type BOOL (AND and OR also accept UINT8, any nonzero byte is TRUE);
	// the result of physical type BOOL is handed in with every row valid. Constant operands
	// give a constant result, anything else a flat one; a wrong physical type raises
	// InternalException before anything is written.
	//! FALSE AND NULL is FALSE, TRUE AND NULL is NULL.
	static void And(Vector &left, Vector &right, Vector &result, idx_t count);
	//! TRUE OR NULL is TRUE, FALSE OR NULL is NULL.
	static void Or(Vector &left, Vector &right, Vector &result, idx_t count);
	//! NOT NULL is NULL; a flat input's NULLs are shared with the result, not copied.
	static void Not(Vector &input, Vector &result, idx_t count);
	//! Never NULL themselves; the result's validity is not written.
	static void IsNull(Vector &input, Vector &result, idx_t count);
	static void IsNotNull(Vector &input, Vector &result, idx_t count);

	//===--------------------------------------------------------------------===//
	// Comparisons into true and false selections
	//===--------------------------------------------------------------------===//
	// Positions 0 to count - 1 of both inputs are compared; sel (identity when absent) only
	// names the result index written for each position. A position is true when both sides
	// are non-NULL and the comparison holds. True result indexes go to true_sel, all others
	// (NULL rows included) to false_sel, each from entry 0; the true count is returned. When
	// null_mask is given, the result indexes of positions whose comparison was NULL are marked
	// invalid in it. For primitive types at least one selection must be given; outputs follow
	// position order, and for LIST, STRUCT and ARRAY ascending result index.
	static idx_t Equals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                    optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                    optional_ptr<ValidityMask> null_mask = nullptr);
	static idx_t NotEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                       optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                       optional_ptr<ValidityMask> null_mask = nullptr);
	static idx_t GreaterThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                         optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                         optional_ptr<ValidityMask> null_mask = nullptr);
	static idx_t GreaterThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                               optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                               optional_ptr<ValidityMask> null_mask = nullptr);
	static idx_t LessThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                      optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                      optional_ptr<ValidityMask> null_mask = nullptr);
	static idx_t LessThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                            optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                            optional_ptr<ValidityMask> null_mask = nullptr);

	//===--------------------------------------------------------------------===//
	// NULL-aware comparisons into selections
	//===--------------------------------------------------------------------===//
	// Same calling convention as the selection comparisons, for every type the engine
	// compares, STRUCT, LIST and ARRAY values included. NULL never makes a comparison NULL:
	// two NULLs are not distinct, a NULL is distinct from every value, and the orderings treat
	// NULL as one more value after (or, NULLS FIRST, before) every other. Inside nested values
	// NULL always sorts last. Outputs of scalar types follow position order; those of nested
	// types list the rows decided by their top-level NULLs first. For scalar types at least one
	// selection must be given; for nested types both may be absent. When null_mask is given,
	// the result index of every row whose comparison met a NULL (at the top level, or in the
	// members and elements compared before the row was decided) is marked invalid in it. A
	// left input of a type that cannot be compared raises InternalException "Invalid type for
	// distinct selection"; a right input of another physical type raises InternalException.
	//! IS DISTINCT FROM.
	static idx_t DistinctFrom(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                          optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel);
	//! IS NOT DISTINCT FROM: count minus DistinctFrom with the outputs exchanged.
	static idx_t NotDistinctFrom(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                             optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel);
	//! IS NOT DISTINCT FROM with a null mask: the equal rows are true.
	static idx_t NestedEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                          optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                          optional_ptr<ValidityMask> null_mask = nullptr);
	//! IS DISTINCT FROM with a null mask: the distinct rows are true.
	static idx_t NestedNotEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                             optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                             optional_ptr<ValidityMask> null_mask = nullptr);
	//! left > right, NULLs last.
	static idx_t DistinctGreaterThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                                 optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                                 optional_ptr<ValidityMask> null_mask = nullptr);
	//! left < right, NULLs last: DistinctGreaterThan of (right, left).
	static idx_t DistinctLessThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                              optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                              optional_ptr<ValidityMask> null_mask = nullptr);
	//! left >= right, NULLs last: count minus DistinctGreaterThan of (right, left) with the
	//! outputs exchanged.
	static idx_t DistinctGreaterThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
	                                       idx_t count, optional_ptr<SelectionVector> true_sel,
	                                       optional_ptr<SelectionVector> false_sel,
	                                       optional_ptr<ValidityMask> null_mask = nullptr);
	//! left <= right, NULLs last: count minus DistinctGreaterThan with the outputs exchanged.
	static idx_t DistinctLessThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
	                                    idx_t count, optional_ptr<SelectionVector> true_sel,
	                                    optional_ptr<SelectionVector> false_sel,
	                                    optional_ptr<ValidityMask> null_mask = nullptr);
	//! left > right, NULLs first (at the top level).
	static idx_t DistinctGreaterThanNullsFirst(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
	                                           idx_t count, optional_ptr<SelectionVector> true_sel,
	                                           optional_ptr<SelectionVector> false_sel,
	                                           optional_ptr<ValidityMask> null_mask = nullptr);
	//! left < right, NULLs first: DistinctGreaterThanNullsFirst of (right, left).
	static idx_t DistinctLessThanNullsFirst(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
	                                        idx_t count, optional_ptr<SelectionVector> true_sel,
	                                        optional_ptr<SelectionVector> false_sel,
	                                        optional_ptr<ValidityMask> null_mask = nullptr);

	//===--------------------------------------------------------------------===//
	// Copy
	//===--------------------------------------------------------------------===//
	//! For every k below copy_count, target row target_offset + k receives source row
	//! sel(source_offset + k): values, NULLs, string bytes and nested children, whatever the
	//! source's layout. The target must be flat (or constant, for a single row).
	static void Copy(const Vector &source, Vector &target, const SelectionVector &sel, idx_t source_count,
	                 idx_t source_offset, idx_t target_offset, idx_t copy_count);
	//! The same with copy_count = source_count - source_offset.
	static void Copy(const Vector &source, Vector &target, const SelectionVector &sel, idx_t source_count,
	                 idx_t source_offset, idx_t target_offset);
	//! The same through the identity selection.
	static void Copy(const Vector &source, Vector &target, idx_t source_count, idx_t source_offset,
	                 idx_t target_offset);

	//===--------------------------------------------------------------------===//
	// Sequences
	//===--------------------------------------------------------------------===//
	//! Makes result flat and writes row i = start + increment * i for i below count, wrapping in
	//! the type's width. Requires a numeric type stored as INT8 to INT64.
	static void GenerateSequence(Vector &result, idx_t count, int64_t start = 0, int64_t increment = 1);
	//! Writes row r = start + increment * r for each of the count rows r that sel names.
	static void GenerateSequence(Vector &result, idx_t count, const SelectionVector &sel, int64_t start = 0,
	                             int64_t increment = 1);

	//===--------------------------------------------------------------------===//
	// Hashing
	//===--------------------------------------------------------------------===//
	// Hash values are visible to users and stored in statistics: they are fixed bit for bit.
	// A NULL hashes to NULL_VALUE_HASH; STRUCT, LIST and ARRAY values fold the hashes of their
	// children or elements. The hash vector has physical type UINT64 (else InternalException);
	// an input type without a hash raises InvalidTypeException "... Invalid type for hash".
	//! Writes the hash of rows 0 to count - 1 of input into the UBIGINT vector hashes. A
	//! constant input gives a constant hash vector.
	static void Hash(Vector &input, Vector &hashes, idx_t count);
	//! The same for the rows rsel[0] .. rsel[count - 1] only (row r of input into row r of
	//! hashes); rows of hashes that rsel does not name are left undefined.
	static void Hash(Vector &input, Vector &hashes, const SelectionVector &rsel, idx_t count);
	//! Folds the hash of rows 0 to count - 1 of input into the running hashes, which are flat
	//! or constant on entry.
	static void CombineHash(Vector &hashes, Vector &input, idx_t count);
	//! The same for the selected rows only.
	static void CombineHash(Vector &hashes, Vector &input, const SelectionVector &rsel, idx_t count);

private:
	//! Whether strings of a dictionary are hashed through the dictionary's hash cache.
	static bool TakesDictionaryHashRoad(Vector &input);

public:
	//===--------------------------------------------------------------------===//
	// NULL tests
	//===--------------------------------------------------------------------===//
	//! Whether any of the first count rows is NULL; false for a count of 0.
	static bool HasNull(Vector &input, idx_t count);
	//! Whether any of the first count rows is not NULL; false for a count of 0.
	static bool HasNotNull(Vector &input, idx_t count);

	//===--------------------------------------------------------------------===//
	// Casts
	//===--------------------------------------------------------------------===//
	// Convert the first count rows of source into result, whose type is the target. The cast
	// is bound for the pair of types on every call. With an error slot a row that does not
	// convert becomes NULL, the first message is kept in the slot and false is returned;
	// without one the failure raises ConversionException. NULL rows stay NULL.
	//! Binds through the given set and input.
	static bool TryCast(CastFunctionSet &set, GetCastFunctionInput &input, Vector &source, Vector &result, idx_t count,
	                    std::string *error_message, bool strict = false, bool nullify_parent = false);
	//! The built-in casts only, without a client context.
	static bool DefaultTryCast(Vector &source, Vector &result, idx_t count, std::string *error_message,
	                           bool strict = false);
	static void DefaultCast(Vector &source, Vector &result, idx_t count, bool strict = false);
	//! The casts of the context's database, registered ones included.
	static bool TryCast(ClientContext &context, Vector &source, Vector &result, idx_t count, std::string *error_message,
	                    bool strict = false, bool nullify_parent = false);
	static void Cast(ClientContext &context, Vector &source, Vector &result, idx_t count, bool strict = false);
};

} // namespace vellum
