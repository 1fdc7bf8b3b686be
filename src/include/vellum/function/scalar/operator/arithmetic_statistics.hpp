#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class BaseStatistics;
class ClientContext;

class Value;
struct FunctionStatisticsInput;
struct AddOperator;
struct SubtractOperator;
struct MultiplyOperator;
struct TryAddOperator;
struct TrySubtractOperator;
struct TryMultiplyOperator;
struct TryDecimalAdd;
struct TryDecimalSubtract;
struct TryDecimalMultiply;

// Statistics propagation of "+", "-", "*" and unary "-". A range rule computes the range of the
// result from the ranges of the arguments with a Try operator; it returns true when overflow
// is possible, and otherwise the new bounds as values of the result type.

struct AddPropagateStatistics {
	//! [Lmin + Rmin, Lmax + Rmax].
	template <class T, class OP>
	static bool Operation(const LogicalType &type, const BaseStatistics &left, const BaseStatistics &right,
	                      Value &new_min, Value &new_max);
};

struct SubtractPropagateStatistics {
	//! [Lmin - Rmax, Lmax - Rmin].
	template <class T, class OP>
	static bool Operation(const LogicalType &type, const BaseStatistics &left, const BaseStatistics &right,
	                      Value &new_min, Value &new_max);
};

struct MultiplyPropagateStatistics {
	//! The smallest and largest of the four products of the bounds.
	template <class T, class OP>
	static bool Operation(const LogicalType &type, const BaseStatistics &left, const BaseStatistics &right,
	                      Value &new_min, Value &new_max);
};

//! The statistics callback of "+", "-" and "*" on integers and on DECIMAL results of at most 18
//! digits. When both argument ranges are known and no pair of values can overflow (OP, a Try
//! operator, decides), it swaps in BASEOP's plain kernel and clears check_overflow in the bind
//! data. Returns the result's statistics; none at all for results not stored in 8 to 64 signed
//! bits when both ranges are known.
template <class OP, class PROPAGATE, class BASEOP>
unique_ptr<BaseStatistics> PropagateNumericStats(ClientContext &context, FunctionStatisticsInput &input);

//! The statistics callback of unary "-": the negated, swapped range of the argument, for
//! results stored in 8 to 64 signed bits; a bound at the minimum of its width drops both.
//! Never replaces the kernel.
unique_ptr<BaseStatistics> NegateBindStatistics(ClientContext &context, FunctionStatisticsInput &input);

extern template unique_ptr<BaseStatistics>
PropagateNumericStats<TryAddOperator, AddPropagateStatistics, AddOperator>(ClientContext &, FunctionStatisticsInput &);
extern template unique_ptr<BaseStatistics>
PropagateNumericStats<TryDecimalAdd, AddPropagateStatistics, AddOperator>(ClientContext &, FunctionStatisticsInput &);
extern template unique_ptr<BaseStatistics>
PropagateNumericStats<TrySubtractOperator, SubtractPropagateStatistics, SubtractOperator>(ClientContext &,
                                                                                          FunctionStatisticsInput &);
extern template unique_ptr<BaseStatistics>
PropagateNumericStats<TryDecimalSubtract, SubtractPropagateStatistics, SubtractOperator>(ClientContext &,
                                                                                         FunctionStatisticsInput &);
extern template unique_ptr<BaseStatistics>
PropagateNumericStats<TryMultiplyOperator, MultiplyPropagateStatistics, MultiplyOperator>(ClientContext &,
                                                                                          FunctionStatisticsInput &);
extern template unique_ptr<BaseStatistics>
PropagateNumericStats<TryDecimalMultiply, MultiplyPropagateStatistics, MultiplyOperator>(ClientContext &,
                                                                                         FunctionStatisticsInput &);

} // namespace vellum
