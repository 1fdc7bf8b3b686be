// NULL-aware comparisons of nested values into selections.
//
// Known compromise: this is a row-at-a-time walk over the recursive unified formats of the two
// inputs, with a type switch per compared element. It gives the results, the NULL marks and
// the error messages callers rely on, but not the speed of the vectorised member, list and
// array walks that belong here; those replace it behind the same entry points.

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

template <class T>
int CompareScalar(const UnifiedVectorFormat &left, idx_t left_idx, const UnifiedVectorFormat &right, idx_t right_idx) {
	auto left_value = UnifiedVectorFormat::GetData<T>(left)[left_idx];
	auto right_value = UnifiedVectorFormat::GetData<T>(right)[right_idx];
	if (vellum::Equals::Operation(left_value, right_value)) {
		return 0;
	}
	return vellum::GreaterThan::Operation(left_value, right_value) ? 1 : -1;
}

//! Three-way comparison of left row left_pos and right row right_pos in which NULL equals NULL
//! and sorts after every value, at every level. Elements are visited in order and the first
//! distinct one decides; lists that agree up to the shorter length order by length.
//! null_met is set when a NULL is seen on either side before the decision.
int CompareRows(const RecursiveUnifiedVectorFormat &left, idx_t left_pos, const RecursiveUnifiedVectorFormat &right,
                idx_t right_pos, bool &null_met) {
	auto left_idx = left.unified.sel->GetIndex(left_pos);
	auto right_idx = right.unified.sel->GetIndex(right_pos);
	bool left_valid = left.unified.validity.RowIsValid(left_idx);
	bool right_valid = right.unified.validity.RowIsValid(right_idx);
	if (!left_valid || !right_valid) {
		null_met = true;
		if (left_valid == right_valid) {
			return 0;
		}
		return left_valid ? -1 : 1;
	}
	switch (left.logical_type.InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return CompareScalar<int8_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::UINT8:
		return CompareScalar<uint8_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::INT16:
		return CompareScalar<int16_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::UINT16:
		return CompareScalar<uint16_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::INT32:
		return CompareScalar<int32_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::UINT32:
		return CompareScalar<uint32_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::INT64:
		return CompareScalar<int64_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::UINT64:
		return CompareScalar<uint64_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::INT128:
		return CompareScalar<hugeint_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::UINT128:
		return CompareScalar<uhugeint_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::FLOAT:
		return CompareScalar<float>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::DOUBLE:
		return CompareScalar<double>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::INTERVAL:
		return CompareScalar<interval_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::VARCHAR:
		return CompareScalar<string_t>(left.unified, left_idx, right.unified, right_idx);
	case PhysicalType::STRUCT: {
		// struct fields are addressed with the struct's own row number, not its mapped index
		for (idx_t field = 0; field < left.children.size(); field++) {
			auto result = CompareRows(left.children[field], left_pos, right.children[field], right_pos, null_met);
			if (result != 0) {
				return result;
			}
		}
		return 0;
	}
	case PhysicalType::LIST: {
		auto &left_entry = UnifiedVectorFormat::GetData<list_entry_t>(left.unified)[left_idx];
		auto &right_entry = UnifiedVectorFormat::GetData<list_entry_t>(right.unified)[right_idx];
		auto common_length = left_entry.length < right_entry.length ? left_entry.length : right_entry.length;
		for (idx_t position = 0; position < common_length; position++) {
			auto result = CompareRows(left.children[0], left_entry.offset + position, right.children[0],
			                          right_entry.offset + position, null_met);
			if (result != 0) {
				return result;
			}
		}
		if (left_entry.length == right_entry.length) {
			return 0;
		}
		return left_entry.length > right_entry.length ? 1 : -1;
	}
	case PhysicalType::ARRAY: {
		auto array_size = ArrayType::GetSize(left.logical_type);
		for (idx_t position = 0; position < array_size; position++) {
			auto result = CompareRows(left.children[0], left_idx * array_size + position, right.children[0],
			                          right_idx * array_size + position, null_met);
			if (result != 0) {
				return result;
			}
		}
		return 0;
	}
	default:
		throw InternalException("Invalid type for distinct selection");
	}
}

enum class DistinctPredicate : uint8_t { DISTINCT, NOT_DISTINCT, GREATER_THAN, GREATER_THAN_EQUALS };

bool PredicateHolds(DistinctPredicate predicate, int comparison) {
	switch (predicate) {
	case DistinctPredicate::DISTINCT:
		return comparison != 0;
	case DistinctPredicate::NOT_DISTINCT:
		return comparison == 0;
	case DistinctPredicate::GREATER_THAN:
		return comparison > 0;
	default:
		return comparison >= 0;
	}
}

void CheckDistinctType(const Vector &left) {
	switch (left.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
	case PhysicalType::UINT8:
	case PhysicalType::INT16:
	case PhysicalType::UINT16:
	case PhysicalType::INT32:
	case PhysicalType::UINT32:
	case PhysicalType::INT64:
	case PhysicalType::UINT64:
	case PhysicalType::INT128:
	case PhysicalType::UINT128:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
	case PhysicalType::INTERVAL:
	case PhysicalType::VARCHAR:
	case PhysicalType::STRUCT:
	case PhysicalType::LIST:
	case PhysicalType::ARRAY:
		return;
	default:
		throw InternalException("Invalid type for distinct selection");
	}
}

//! Positions 0 to count - 1 are compared and reported under sel's entry; outputs are filled in
//! position order and may be the input selection itself.
idx_t DistinctSelect(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                     optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                     optional_ptr<ValidityMask> null_mask, DistinctPredicate predicate) {
	CheckDistinctType(left);
	RecursiveUnifiedVectorFormat left_format;
	RecursiveUnifiedVectorFormat right_format;
	Vector::RecursiveToUnifiedFormat(left, count, left_format);
	Vector::RecursiveToUnifiedFormat(right, count, right_format);

	idx_t true_count = 0;
	idx_t false_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto result_idx = sel ? sel->GetIndex(i) : i;
		bool null_met = false;
		auto comparison = CompareRows(left_format, i, right_format, i, null_met);
		if (null_met && null_mask) {
			null_mask->SetInvalid(result_idx);
		}
		if (PredicateHolds(predicate, comparison)) {
			if (true_sel) {
				true_sel->SetIndex(true_count, result_idx);
			}
			true_count++;
		} else {
			if (false_sel) {
				false_sel->SetIndex(false_count, result_idx);
			}
			false_count++;
		}
	}
	return true_count;
}

} // namespace

idx_t VectorOperations::NestedEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                                     optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                                     optional_ptr<ValidityMask> null_mask) {
	return DistinctSelect(left, right, sel, count, true_sel, false_sel, null_mask, DistinctPredicate::NOT_DISTINCT);
}

idx_t VectorOperations::NestedNotEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                        idx_t count, optional_ptr<SelectionVector> true_sel,
                                        optional_ptr<SelectionVector> false_sel, optional_ptr<ValidityMask> null_mask) {
	return DistinctSelect(left, right, sel, count, true_sel, false_sel, null_mask, DistinctPredicate::DISTINCT);
}

idx_t VectorOperations::DistinctGreaterThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                            idx_t count, optional_ptr<SelectionVector> true_sel,
                                            optional_ptr<SelectionVector> false_sel,
                                            optional_ptr<ValidityMask> null_mask) {
	return DistinctSelect(left, right, sel, count, true_sel, false_sel, null_mask, DistinctPredicate::GREATER_THAN);
}

idx_t VectorOperations::DistinctGreaterThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                                  idx_t count, optional_ptr<SelectionVector> true_sel,
                                                  optional_ptr<SelectionVector> false_sel,
                                                  optional_ptr<ValidityMask> null_mask) {
	return DistinctSelect(left, right, sel, count, true_sel, false_sel, null_mask,
	                      DistinctPredicate::GREATER_THAN_EQUALS);
}

} // namespace vellum
