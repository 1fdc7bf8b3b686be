#pragma once

namespace vellum {

class DataChunk;
class ExpressionState;
class Vector;

// The kernels of "+", "-" and unary "-" on BIGNUM. Results are new strings in the result
// vector's string storage; the argument vectors are never written, so they may share their
// data with other vectors and threads. NULL rows stay NULL.

//! Column 0 + column 1; OutOfRangeException when a sum needs more than 8388607 data bytes.
void BignumAdd(DataChunk &args, ExpressionState &state, Vector &result);
//! Column 0 - column 1, as the sum with a negated private copy of the right value.
void BignumSubtract(DataChunk &args, ExpressionState &state, Vector &result);
//! The negation of column 0. Cannot fail.
void BignumNegate(DataChunk &args, ExpressionState &state, Vector &result);

} // namespace vellum
