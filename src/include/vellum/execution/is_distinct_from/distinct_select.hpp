#pragma once

// The NULL-aware selections behind IS [NOT] DISTINCT FROM and the NULL-aware orderings.
// Callers normally go through the `VectorOperations` entry points (DistinctFrom,
// NestedEquals, DistinctGreaterThan, ...); these are the pieces behind them.
//
// Every selection has one calling convention. Positions 0 to count - 1 of both inputs are
// read, each input through its own form (flat, constant or dictionary); the optional input
// selection only names the row index reported for a position (its entry i, or i itself).
// The row index of a position goes to the true selection when the operator holds and to
// the false selection otherwise, packed from entry 0; the result is the number of true
// positions. An output may be the input selection object itself. A given null mask gets
// the row indexes marked invalid whose comparison met a NULL; it is never set valid.
// Nothing is kept between calls; every call runs on the calling thread.

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class Vector;
struct SelectionVector;
struct ValidityMask;

//! The select kernel of one scalar physical type under one NULL-aware operator
//! (`DistinctFrom`, `NotDistinctFrom`, `DistinctGreaterThan`, `DistinctGreaterThanNullsFirst`).
//! Requires: at least one of the two output selections; both inputs of the element type's
//! physical type (BOOL counts for `int8_t` and `uint8_t`), else InternalException before any
//! selection entry is written. Output entries follow position order. Instances exist for
//! `int8_t`, `uint8_t`, `int16_t`, `uint16_t`, `int32_t`, `uint32_t`, `int64_t`, `uint64_t`,
//! `hugeint_t`, `uhugeint_t`, `float`, `double`, `interval_t` and `string_t`, each with the
//! same type on both sides.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
idx_t DistinctSelect(Vector &left, Vector &right, const SelectionVector *sel, idx_t count, SelectionVector *true_sel,
                     SelectionVector *false_sel, optional_ptr<ValidityMask> null_mask);

//! STRUCT, LIST and ARRAY values: a top-level NULL pass, then member by member or position
//! by position, lexicographically, through the `VectorOperations` entry points. Both outputs
//! may be absent. Outputs are not sorted: rows settled by the NULL pass come first, then the
//! rows settled at each later member or position. Throws NotImplementedException
//! "Unimplemented type for DISTINCT" for any other type (after the NULL pass).
template <class OP>
idx_t DistinctSelectNested(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                           optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                           optional_ptr<ValidityMask> null_mask);

//! The dispatch by the left input's physical type to `DistinctSelect` or
//! `DistinctSelectNested`; every argument passes through unchanged. Throws InternalException
//! "Invalid type for distinct selection" for a type outside the engine's comparable types,
//! before anything is read or written.
template <class OP>
idx_t TemplatedDistinctSelectOperation(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                       idx_t count, optional_ptr<SelectionVector> true_sel,
                                       optional_ptr<SelectionVector> false_sel, optional_ptr<ValidityMask> null_mask);

//! Marks in null_mask the row index sel[i] of every position i below count at which the
//! vector is NULL. A mask without a bitmap gets an all-valid one of its capacity at the
//! first mark; a vector without NULLs leaves the mask as it is.
void UpdateNullMask(Vector &vector, const SelectionVector &sel, idx_t count, ValidityMask &null_mask);

} // namespace vellum
