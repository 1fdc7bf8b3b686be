// SQL's three-valued AND, OR and NOT over BOOLEAN vectors.

#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! FALSE decides an AND; a NULL side with TRUE on the other gives NULL. The result byte under a
//! NULL row is the valid side's truth (1) when exactly one side is NULL.
struct AndOperator {
	static inline bool Operation(bool left, bool right) { return left && right; }
	//! Writes the result byte and returns whether the row is NULL.
	static inline bool Operation(bool left, bool right, bool left_null, bool right_null, uint8_t &result) {
		if (left_null && right_null) {
			return true;
		}
		if (left_null) {
			result = right;
			return right;
		}
		if (right_null) {
			result = left;
			return left;
		}
		result = left && right;
		return false;
	}
};

//! TRUE decides an OR; a NULL side with FALSE on the other gives NULL. The result byte under a
//! NULL row is the valid side's truth (0) when exactly one side is NULL.
struct OrOperator {
	static inline bool Operation(bool left, bool right) { return left || right; }
	static inline bool Operation(bool left, bool right, bool left_null, bool right_null, uint8_t &result) {
		if (left_null && right_null) {
			return true;
		}
		if (left_null) {
			result = right;
			return !right;
		}
		if (right_null) {
			result = left;
			return !left;
		}
		result = left || right;
		return false;
	}
};

template <class OP>
void TemplatedBooleanOperation(Vector &left, Vector &right, Vector &result, idx_t count) {
	if (left.GetVectorType() == VectorType::CONSTANT_VECTOR && right.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		auto left_data = ConstantVector::GetData<uint8_t>(left);
		auto right_data = ConstantVector::GetData<uint8_t>(right);
		auto result_data = ConstantVector::GetData<bool>(result);
		auto is_null = OP::Operation(left_data[0] != 0, right_data[0] != 0, ConstantVector::IsNull(left),
		                             ConstantVector::IsNull(right), *reinterpret_cast<uint8_t *>(result_data));
		ConstantVector::SetNull(result, is_null);
		return;
	}
	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left.ToUnifiedFormat(count, left_format);
	right.ToUnifiedFormat(count, right_format);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto left_data = UnifiedVectorFormat::GetData<uint8_t>(left_format);
	auto right_data = UnifiedVectorFormat::GetData<uint8_t>(right_format);
	auto result_data = FlatVector::GetData<bool>(result);
	auto &result_validity = FlatVector::Validity(result);
	if (left_format.validity.AllValid() && right_format.validity.AllValid()) {
		for (idx_t i = 0; i < count; i++) {
			auto left_index = left_format.sel->GetIndex(i);
			auto right_index = right_format.sel->GetIndex(i);
			result_data[i] = OP::Operation(left_data[left_index] != 0, right_data[right_index] != 0);
		}
		return;
	}
	auto result_bytes = reinterpret_cast<uint8_t *>(result_data);
	for (idx_t i = 0; i < count; i++) {
		auto left_index = left_format.sel->GetIndex(i);
		auto right_index = right_format.sel->GetIndex(i);
		auto is_null = OP::Operation(left_data[left_index] != 0, right_data[right_index] != 0,
		                             !left_format.validity.RowIsValid(left_index),
		                             !right_format.validity.RowIsValid(right_index), result_bytes[i]);
		if (is_null) {
			result_validity.SetInvalid(i);
		} else if (!result_validity.AllValid()) {
			result_validity.SetValid(i);
		}
	}
}

} // namespace

void VectorOperations::And(Vector &left, Vector &right, Vector &result, idx_t count) {
	TemplatedBooleanOperation<AndOperator>(left, right, result, count);
}

void VectorOperations::Or(Vector &left, Vector &right, Vector &result, idx_t count) {
	TemplatedBooleanOperation<OrOperator>(left, right, result, count);
}

void VectorOperations::Not(Vector &input, Vector &result, idx_t count) {
	switch (input.GetVectorType()) {
	case VectorType::CONSTANT_VECTOR: {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		auto result_data = ConstantVector::GetData<bool>(result);
		auto input_data = ConstantVector::GetData<bool>(input);
		if (ConstantVector::IsNull(input)) {
			ConstantVector::SetNull(result, true);
			return;
		}
		ConstantVector::SetNull(result, false);
		result_data[0] = !input_data[0];
		return;
	}
	case VectorType::FLAT_VECTOR: {
		result.SetVectorType(VectorType::FLAT_VECTOR);
		auto result_data = FlatVector::GetData<bool>(result);
		auto input_data = FlatVector::GetData<bool>(input);
		auto &input_validity = FlatVector::Validity(input);
		if (input_validity.AllValid()) {
			for (idx_t i = 0; i < count; i++) {
				result_data[i] = !input_data[i];
			}
			return;
		}
		// the result shares the input's NULLs and computes only the valid rows, a word at a time
		FlatVector::SetValidity(result, input_validity);
		idx_t entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_index = 0; entry_index < entry_count; entry_index++) {
			auto entry = input_validity.GetValidityEntry(entry_index);
			idx_t start = entry_index * ValidityMask::BITS_PER_VALUE;
			idx_t end = std::min<idx_t>(start + ValidityMask::BITS_PER_VALUE, count);
			if (ValidityMask::AllValid(entry)) {
				for (idx_t i = start; i < end; i++) {
					result_data[i] = !input_data[i];
				}
			} else if (!ValidityMask::NoneValid(entry)) {
				for (idx_t i = start; i < end; i++) {
					if (ValidityMask::RowIsValid(entry, i - start)) {
						result_data[i] = !input_data[i];
					}
				}
			}
		}
		return;
	}
	default: {
		UnifiedVectorFormat format;
		input.ToUnifiedFormat(count, format);
		result.SetVectorType(VectorType::FLAT_VECTOR);
		auto result_data = FlatVector::GetData<bool>(result);
		auto input_data = UnifiedVectorFormat::GetData<bool>(format);
		auto &result_validity = FlatVector::Validity(result);
		for (idx_t i = 0; i < count; i++) {
			auto index = format.sel->GetIndex(i);
			if (format.validity.RowIsValid(index)) {
				result_data[i] = !input_data[index];
			} else {
				result_validity.SetInvalid(i);
			}
		}
		return;
	}
	}
}

} // namespace vellum
