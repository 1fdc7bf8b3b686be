#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/function_set.hpp"

// The sums, products and boolean folds of the core function library. Every getter builds its
// records afresh; the registration names them after their table row.

namespace vellum {

class BaseStatistics;
class BoundAggregateExpression;
class ClientContext;
class Deserializer;
class Expression;
class Serializer;
struct AggregateStatisticsInput;

//! "sum": DECIMAL (bound by BindDecimalSum), BOOLEAN, SMALLINT, INTEGER, BIGINT and HUGEINT
//! (exact, into HUGEINT), DOUBLE and BIGNUM, in this order.
struct SumFun {
	static AggregateFunctionSet GetFunctions();
};

//! "sum_no_overflow": INTEGER and BIGINT into a 64-bit total, and a DECIMAL member; binding
//! any of them from SQL fails. Plans get it from SumPropagateStats or by deserialization.
struct SumNoOverflowFun {
	static AggregateFunctionSet GetFunctions();
};

//! "kahan_sum" (also "fsum" and "sumkahan"): compensated sum of DOUBLE.
struct KahanSumFun {
	static AggregateFunction GetFunction();
};

//! "count_if" (also "countif"): the BOOLEAN member of sum, counting the TRUE rows.
struct CountIfFun {
	static AggregateFunction GetFunction();
};

//! "product": the product of DOUBLE values, in row order.
struct ProductFun {
	static AggregateFunction GetFunction();
};

//! "bool_and": TRUE when every non-NULL value is TRUE.
struct BoolAndFun {
	static AggregateFunction GetFunction();
};

//! "bool_or": TRUE when some non-NULL value is TRUE.
struct BoolOrFun {
	static AggregateFunction GetFunction();
};

//! The exact integer sum of one physical input type (BOOL, INT16, INT32, INT64, INT128), into
//! HUGEINT, not order dependent; INT32 and INT64 carry SumPropagateStats. InternalException
//! "Unimplemented sum aggregate" for any other type.
AggregateFunction GetSumAggregate(PhysicalType type);

//! The 64-bit sum of INTEGER or BIGINT that SumPropagateStats puts in place of the 128-bit
//! one. BinderException "Unsupported internal type for sum_no_overflow" for other types.
AggregateFunction GetSumAggregateNoOverflow(PhysicalType type);

//! The BIGNUM member of sum: exact addition of arbitrarily long integers in the arena.
AggregateFunction GetBignumSumAggregate();

//! The bind of the DECIMAL member of sum: the integer sum of the decimal's storage type,
//! returning DECIMAL(38, scale).
unique_ptr<FunctionData> BindDecimalSum(ClientContext &context, AggregateFunction &function,
                                        vector<unique_ptr<Expression>> &arguments);

//! The statistics callback of the INTEGER and BIGINT sums: when the input's maximum
//! cardinality and the argument's bounds prove that no total can reach the 64-bit limits, it
//! replaces the expression's function by sum_no_overflow. Returns no statistics.
unique_ptr<BaseStatistics> SumPropagateStats(ClientContext &context, BoundAggregateExpression &expr,
                                             AggregateStatisticsInput &input);

//! The bind of every sum_no_overflow member: BinderException "sum_no_overflow is for internal
//! use only!".
unique_ptr<FunctionData> SumNoOverflowBind(ClientContext &context, AggregateFunction &function,
                                           vector<unique_ptr<Expression>> &arguments);
//! Writes nothing: the record is found again by its name and argument types.
void SumNoOverflowSerialize(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                            const AggregateFunction &function);
//! Gives the record the return type of the aggregate expression being read (the deserializer's
//! LogicalType context); no bind data.
unique_ptr<FunctionData> SumNoOverflowDeserialize(Deserializer &deserializer, AggregateFunction &function);

} // namespace vellum
