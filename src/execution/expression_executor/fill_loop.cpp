// Scattering a branch result of CASE or COALESCE into the common result vector.

#include "vellum/execution/expression_executor/fill_loop.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor.hpp"

namespace vellum {

template <class T>
void TemplatedFillLoop(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count) {
	// the data buffer survives the change of layout, so earlier branches' rows stay
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<T>(result);
	auto &result_mask = FlatVector::Validity(result);
	if (vector.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		if (ConstantVector::IsNull(vector)) {
			for (idx_t i = 0; i < count; i++) {
				result_mask.SetInvalid(sel.GetIndex(i));
			}
			return;
		}
		// each row is filled once and arrived valid, so its validity needs no write
		auto value = ConstantVector::GetData<T>(vector)[0];
		for (idx_t i = 0; i < count; i++) {
			result_data[sel.GetIndex(i)] = value;
		}
		return;
	}
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	auto source_data = UnifiedVectorFormat::GetData<T>(format);
	for (idx_t i = 0; i < count; i++) {
		auto source_index = format.sel->GetIndex(i);
		auto result_index = sel.GetIndex(i);
		result_data[result_index] = source_data[source_index];
		result_mask.Set(result_index, format.validity.RowIsValid(source_index));
	}
}

template void TemplatedFillLoop<int8_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<uint8_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<int16_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<uint16_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<int32_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<uint32_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<int64_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<uint64_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<float>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<double>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<interval_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<hugeint_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<uhugeint_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<string_t>(Vector &, Vector &, const SelectionVector &, sel_t);
template void TemplatedFillLoop<list_entry_t>(Vector &, Vector &, const SelectionVector &, sel_t);

void ValidityFillLoop(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count) {
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto &result_mask = FlatVector::Validity(result);
	if (vector.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		if (ConstantVector::IsNull(vector)) {
			for (idx_t i = 0; i < count; i++) {
				result_mask.SetInvalid(sel.GetIndex(i));
			}
		}
		return;
	}
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	if (format.validity.AllValid()) {
		return;
	}
	for (idx_t i = 0; i < count; i++) {
		if (!format.validity.RowIsValid(format.sel->GetIndex(i))) {
			result_mask.SetInvalid(sel.GetIndex(i));
		}
	}
}

namespace {

void FillList(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count) {
	auto old_size = ListVector::GetListSize(result);
	// the branch's elements go behind those of earlier branches; its entries are then moved
	// by the elements that were there already
	ListVector::Append(result, ListVector::GetEntry(vector), ListVector::GetListSize(vector), 0);
	TemplatedFillLoop<list_entry_t>(vector, result, sel, count);
	if (old_size == 0) {
		return;
	}
	auto result_data = FlatVector::GetData<list_entry_t>(result);
	for (idx_t i = 0; i < count; i++) {
		result_data[sel.GetIndex(i)].offset += old_size;
	}
}

void FillStruct(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count) {
	// The fields of a dictionary or constant struct are indexed by its own positions, not by
	// the branch's rows, so they are read only once the branch is flat.
	if (vector.GetVectorType() != VectorType::FLAT_VECTOR) {
		vector.Flatten(count);
	}
	ValidityFillLoop(vector, result, sel, count);
	auto &vector_entries = StructVector::GetEntries(vector);
	auto &result_entries = StructVector::GetEntries(result);
	if (vector_entries.size() != result_entries.size()) {
		throw InternalException("CASE branch has %llu struct fields but its result has %llu", vector_entries.size(),
		                        result_entries.size());
	}
	for (idx_t i = 0; i < vector_entries.size(); i++) {
		ExpressionExecutor::FillSwitch(*vector_entries[i], *result_entries[i], sel, count);
	}
}

} // namespace

void ExpressionExecutor::FillSwitch(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count) {
	switch (result.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		TemplatedFillLoop<int8_t>(vector, result, sel, count);
		break;
	case PhysicalType::UINT8:
		TemplatedFillLoop<uint8_t>(vector, result, sel, count);
		break;
	case PhysicalType::INT16:
		TemplatedFillLoop<int16_t>(vector, result, sel, count);
		break;
	case PhysicalType::UINT16:
		TemplatedFillLoop<uint16_t>(vector, result, sel, count);
		break;
	case PhysicalType::INT32:
		TemplatedFillLoop<int32_t>(vector, result, sel, count);
		break;
	case PhysicalType::UINT32:
		TemplatedFillLoop<uint32_t>(vector, result, sel, count);
		break;
	case PhysicalType::INT64:
		TemplatedFillLoop<int64_t>(vector, result, sel, count);
		break;
	case PhysicalType::UINT64:
		TemplatedFillLoop<uint64_t>(vector, result, sel, count);
		break;
	case PhysicalType::FLOAT:
		TemplatedFillLoop<float>(vector, result, sel, count);
		break;
	case PhysicalType::DOUBLE:
		TemplatedFillLoop<double>(vector, result, sel, count);
		break;
	case PhysicalType::INTERVAL:
		TemplatedFillLoop<interval_t>(vector, result, sel, count);
		break;
	case PhysicalType::INT128:
		TemplatedFillLoop<hugeint_t>(vector, result, sel, count);
		break;
	case PhysicalType::UINT128:
		TemplatedFillLoop<uhugeint_t>(vector, result, sel, count);
		break;
	case PhysicalType::VARCHAR:
		TemplatedFillLoop<string_t>(vector, result, sel, count);
		// the copied strings may live in the branch's heap, which must outlive the result
		StringVector::AddHeapReference(result, vector);
		break;
	case PhysicalType::LIST:
		FillList(vector, result, sel, count);
		break;
	case PhysicalType::STRUCT:
		FillStruct(vector, result, sel, count);
		break;
	default:
		throw NotImplementedException("Unimplemented type for case expression: %s", result.GetType().ToString());
	}
}

} // namespace vellum
