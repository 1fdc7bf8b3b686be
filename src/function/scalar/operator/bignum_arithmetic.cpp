#include "vellum/function/scalar/operator/bignum_arithmetic.hpp"

#include "vellum/common/types/bignum_intermediate.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"

#include <cstring>
#include <vector>

namespace vellum {

namespace {

//! A view of the value's own bytes; for a short value those live in the string record, which
//! must outlive the view.
BignumIntermediate View(const string_t &value) {
	return BignumIntermediate(const_data_ptr_cast(value.GetData()), value.GetSize());
}

} // namespace

void BignumAdd(DataChunk &args, ExpressionState &state, Vector &result) {
	BinaryExecutor::Execute<string_t, string_t, string_t>(
	    args.columns[0], args.columns[1], result, args.RowCount(), [&](string_t left, string_t right) {
		    auto left_view = View(left);
		    auto right_view = View(right);
		    return BignumIntermediate::Add(result, left_view, right_view);
	    });
}

void BignumSubtract(DataChunk &args, ExpressionState &state, Vector &result) {
	// The negated right operand is written into a buffer of our own, reused across rows, so
	// that argument data (possibly shared with other threads) is never touched.
	std::vector<data_t> negated_right;
	BinaryExecutor::Execute<string_t, string_t, string_t>(
	    args.columns[0], args.columns[1], result, args.RowCount(), [&](string_t left, string_t right) {
		    auto left_view = View(left);
		    negated_right.resize(right.GetSize());
		    memcpy(negated_right.data(), right.GetData(), right.GetSize());
		    BignumIntermediate right_view(negated_right.data(), negated_right.size());
		    right_view.NegateInPlace();
		    return BignumIntermediate::Add(result, left_view, right_view);
	    });
}

void BignumNegate(DataChunk &args, ExpressionState &state, Vector &result) {
	UnaryExecutor::Execute<string_t, string_t>(args.columns[0], result, args.RowCount(),
	                                           [&](string_t input) { return View(input).Negate(result); });
}

} // namespace vellum
