#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class Binder;
class CorrelatedColumns;
class LogicalDependentJoin;
class LogicalOperator;

// The creation of dependent joins for correlated subqueries and LATERAL joins, and the decision
// whether the correlated columns themselves can be the keys of the duplicate-eliminated join
// that decorrelation makes of them.

//! Whether values of the type can be duplicate-eliminated: not lists and maps, nor structs,
//! unions or variants holding one at any depth.
bool PerformDelimOnType(const LogicalType &type);
//! True when every correlated column can be duplicate-eliminated (or the optimizer is switched
//! off for the connection). Otherwise a BIGINT row-number column "delim_index" is put at the
//! front of the list to identify each outer row, and the answer is false.
bool PerformDuplicateElimination(Binder &binder, CorrelatedColumns &correlated_columns);
//! A dependent join over the left plan (its only child so far) carrying a copy of the correlated
//! columns, one duplicate-eliminated column reference and mark type per column.
unique_ptr<LogicalDependentJoin> CreateDuplicateEliminatedJoin(const CorrelatedColumns &correlated_columns,
                                                              JoinType join_type,
                                                              unique_ptr<LogicalOperator> original_plan,
                                                              bool perform_delim);

} // namespace vellum
