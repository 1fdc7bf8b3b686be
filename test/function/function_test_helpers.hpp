#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/function.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

// Stand-ins shared by the function tests: a scalar body that does nothing, an argument
// expression that is never foldable, and bind data compared by a payload.

namespace vellum {

class ExpressionState;

namespace function_test {

//! A scalar function body for functions that are bound but never run.
inline void EmptyBody(DataChunk &, ExpressionState &, Vector &) {}

//! A column of a table: typed, never foldable.
class ColumnExpression : public BoundReferenceExpression {
public:
	explicit ColumnExpression(LogicalType type) : BoundReferenceExpression(std::move(type), 0) {}
};

//! Bind data that records a payload and compares by it.
struct PayloadData : public FunctionData {
	explicit PayloadData(int payload) : payload(payload) {}
	int payload;
	unique_ptr<FunctionData> Copy() const override { return make_uniq<PayloadData>(payload); }
	bool Equals(const FunctionData &other) const override { return payload == other.Cast<PayloadData>().payload; }
};

} // namespace function_test
} // namespace vellum
