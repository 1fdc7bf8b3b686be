// The comparisons of two vectors into a BOOLEAN vector: one typed kernel per storage type
// for the fixed-width types and strings, and the nested path, which runs the selection form
// and turns its verdicts into booleans.

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

//! The selection form of the same operator.
template <class OP>
struct ComparisonSelector {
	static idx_t Select(Vector &left, Vector &right, idx_t count, optional_ptr<SelectionVector> true_sel,
	                    optional_ptr<SelectionVector> false_sel, optional_ptr<ValidityMask> null_mask);
};

template <>
idx_t ComparisonSelector<vellum::Equals>::Select(Vector &left, Vector &right, idx_t count,
                                                 optional_ptr<SelectionVector> true_sel,
                                                 optional_ptr<SelectionVector> false_sel,
                                                 optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::Equals(left, right, nullptr, count, true_sel, false_sel, null_mask);
}

template <>
idx_t ComparisonSelector<vellum::NotEquals>::Select(Vector &left, Vector &right, idx_t count,
                                                    optional_ptr<SelectionVector> true_sel,
                                                    optional_ptr<SelectionVector> false_sel,
                                                    optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::NotEquals(left, right, nullptr, count, true_sel, false_sel, null_mask);
}

template <>
idx_t ComparisonSelector<vellum::GreaterThan>::Select(Vector &left, Vector &right, idx_t count,
                                                      optional_ptr<SelectionVector> true_sel,
                                                      optional_ptr<SelectionVector> false_sel,
                                                      optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::GreaterThan(left, right, nullptr, count, true_sel, false_sel, null_mask);
}

template <>
idx_t ComparisonSelector<vellum::GreaterThanEquals>::Select(Vector &left, Vector &right, idx_t count,
                                                            optional_ptr<SelectionVector> true_sel,
                                                            optional_ptr<SelectionVector> false_sel,
                                                            optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::GreaterThanEquals(left, right, nullptr, count, true_sel, false_sel, null_mask);
}

//! Marks a result row NULL when either input row is NULL; never marks a row valid.
void ComparesNotNull(const UnifiedVectorFormat &left, const UnifiedVectorFormat &right, ValidityMask &result,
                     idx_t count) {
	for (idx_t i = 0; i < count; i++) {
		auto left_idx = left.sel->GetIndex(i);
		auto right_idx = right.sel->GetIndex(i);
		if (!left.validity.RowIsValid(left_idx) || !right.validity.RowIsValid(right_idx)) {
			result.SetInvalid(i);
		}
	}
}

//! STRUCT, LIST and ARRAY inputs. A result row is NULL exactly when an input row is NULL at
//! the top level (or the row was NULL in the result on entry); NULLs inside the values only
//! steer the selection's verdict.
template <class OP>
void NestedComparisonExecutor(Vector &left, Vector &right, Vector &result, idx_t count) {
	const auto left_constant = left.GetVectorType() == VectorType::CONSTANT_VECTOR;
	const auto right_constant = right.GetVectorType() == VectorType::CONSTANT_VECTOR;
	if ((left_constant && ConstantVector::IsNull(left)) || (right_constant && ConstantVector::IsNull(right))) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(result, true);
		return;
	}

	if (left_constant && right_constant) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		SelectionVector true_sel(1);
		auto &result_validity = ConstantVector::Validity(result);
		auto match_count = ComparisonSelector<OP>::Select(left, right, 1, &true_sel, nullptr, &result_validity);
		// neither constant is NULL, so the comparison has a verdict whatever the selection marked
		result_validity.SetAllValid(1);
		auto result_data = ConstantVector::GetData<bool>(result);
		*result_data = match_count > 0;
		return;
	}

	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<bool>(result);
	auto &result_validity = FlatVector::Validity(result);

	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left.ToUnifiedFormat(count, left_format);
	right.ToUnifiedFormat(count, right_format);
	if (!left_format.validity.AllValid() || !right_format.validity.AllValid()) {
		ComparesNotNull(left_format, right_format, result_validity, count);
	}
	// the selection may mark rows whose values held inner NULLs; those rows get their
	// validity back below unless they were NULL before it ran
	ValidityMask original_mask;
	original_mask.Copy(result_validity, count);

	SelectionVector true_sel(count);
	SelectionVector false_sel(count);
	idx_t match_count = ComparisonSelector<OP>::Select(left, right, count, &true_sel, &false_sel, &result_validity);

	for (idx_t i = 0; i < match_count; i++) {
		auto row = true_sel.GetIndex(i);
		result_data[row] = true;
		if (original_mask.RowIsValid(row)) {
			result_validity.SetValid(row);
		}
	}
	idx_t no_match_count = count - match_count;
	for (idx_t i = 0; i < no_match_count; i++) {
		auto row = false_sel.GetIndex(i);
		result_data[row] = false;
		if (original_mask.RowIsValid(row)) {
			result_validity.SetValid(row);
		}
	}
}

template <class T, class OP>
void ExecuteComparisonKernel(Vector &left, Vector &right, Vector &result, idx_t count) {
	BinaryExecutor::ExecuteSwitch<T, T, bool, BinarySingleArgumentOperatorWrapper, OP, bool>(left, right, result, count,
	                                                                                         false);
}

struct ComparisonExecutor {
	//! Chooses the kernel by the left input's physical type; the kernel checks the right one.
	template <class OP>
	static void Execute(Vector &left, Vector &right, Vector &result, idx_t count) {
		switch (left.GetType().InternalType()) {
		case PhysicalType::BOOL:
		case PhysicalType::INT8:
			ExecuteComparisonKernel<int8_t, OP>(left, right, result, count);
			break;
		case PhysicalType::UINT8:
			ExecuteComparisonKernel<uint8_t, OP>(left, right, result, count);
			break;
		case PhysicalType::INT16:
			ExecuteComparisonKernel<int16_t, OP>(left, right, result, count);
			break;
		case PhysicalType::UINT16:
			ExecuteComparisonKernel<uint16_t, OP>(left, right, result, count);
			break;
		case PhysicalType::INT32:
			ExecuteComparisonKernel<int32_t, OP>(left, right, result, count);
			break;
		case PhysicalType::UINT32:
			ExecuteComparisonKernel<uint32_t, OP>(left, right, result, count);
			break;
		case PhysicalType::INT64:
			ExecuteComparisonKernel<int64_t, OP>(left, right, result, count);
			break;
		case PhysicalType::UINT64:
			ExecuteComparisonKernel<uint64_t, OP>(left, right, result, count);
			break;
		case PhysicalType::INT128:
			ExecuteComparisonKernel<hugeint_t, OP>(left, right, result, count);
			break;
		case PhysicalType::UINT128:
			ExecuteComparisonKernel<uhugeint_t, OP>(left, right, result, count);
			break;
		case PhysicalType::FLOAT:
			ExecuteComparisonKernel<float, OP>(left, right, result, count);
			break;
		case PhysicalType::DOUBLE:
			ExecuteComparisonKernel<double, OP>(left, right, result, count);
			break;
		case PhysicalType::INTERVAL:
			ExecuteComparisonKernel<interval_t, OP>(left, right, result, count);
			break;
		case PhysicalType::VARCHAR:
			ExecuteComparisonKernel<string_t, OP>(left, right, result, count);
			break;
		case PhysicalType::LIST:
		case PhysicalType::STRUCT:
		case PhysicalType::ARRAY:
			NestedComparisonExecutor<OP>(left, right, result, count);
			break;
		default:
			throw InternalException("Invalid type for comparison");
		}
	}
};

} // namespace

void VectorOperations::Equals(Vector &left, Vector &right, Vector &result, idx_t count) {
	ComparisonExecutor::Execute<vellum::Equals>(left, right, result, count);
}

void VectorOperations::NotEquals(Vector &left, Vector &right, Vector &result, idx_t count) {
	ComparisonExecutor::Execute<vellum::NotEquals>(left, right, result, count);
}

void VectorOperations::GreaterThan(Vector &left, Vector &right, Vector &result, idx_t count) {
	ComparisonExecutor::Execute<vellum::GreaterThan>(left, right, result, count);
}

void VectorOperations::GreaterThanEquals(Vector &left, Vector &right, Vector &result, idx_t count) {
	ComparisonExecutor::Execute<vellum::GreaterThanEquals>(left, right, result, count);
}

void VectorOperations::LessThan(Vector &left, Vector &right, Vector &result, idx_t count) {
	ComparisonExecutor::Execute<vellum::GreaterThan>(right, left, result, count);
}

void VectorOperations::LessThanEquals(Vector &left, Vector &right, Vector &result, idx_t count) {
	ComparisonExecutor::Execute<vellum::GreaterThanEquals>(right, left, result, count);
}

} // namespace vellum
