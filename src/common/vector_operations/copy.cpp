#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <cstring>

namespace vellum {

namespace {

template <class T>
void TemplatedCopy(const Vector &source, const SelectionVector &sel, Vector &target, idx_t source_offset,
                   idx_t target_offset, idx_t copy_count) {
	auto source_data = ConstantVector::GetData<T>(source);
	auto target_data = FlatVector::GetData<T>(target);
	if (!sel.IsSet()) {
		// the identity: one block of values, NULL rows included
		memmove(target_data + target_offset, source_data + source_offset, copy_count * sizeof(T));
		return;
	}
	auto indexes = sel.GetData();
	for (idx_t i = 0; i < copy_count; i++) {
		target_data[target_offset + i] = source_data[indexes[source_offset + i]];
	}
}

void CopyStrings(const Vector &source, const SelectionVector &sel, Vector &target, idx_t source_offset,
                 idx_t target_offset, idx_t copy_count) {
	auto source_data = ConstantVector::GetData<string_t>(source);
	auto target_data = FlatVector::GetData<string_t>(target);
	auto &target_mask = FlatVector::Validity(target);
	for (idx_t i = 0; i < copy_count; i++) {
		if (!target_mask.RowIsValid(target_offset + i)) {
			continue;
		}
		auto source_idx = sel.GetIndex(source_offset + i);
		// long strings go to the target's own heap: the target never points into the source
		target_data[target_offset + i] = StringVector::AddStringOrBlob(target, source_data[source_idx]);
	}
}

void CopyLists(const Vector &source, const SelectionVector &sel, Vector &target, idx_t source_offset,
               idx_t target_offset, idx_t copy_count, bool target_was_constant) {
	auto source_data = ConstantVector::GetData<list_entry_t>(source);
	auto target_data = FlatVector::GetData<list_entry_t>(target);
	auto &target_mask = FlatVector::Validity(target);
	auto &source_child = ListVector::GetEntry(source);
	if (target_was_constant) {
		if (!target_mask.RowIsValid(0)) {
			return;
		}
		auto source_entry = source_data[sel.GetIndex(source_offset)];
		ListVector::SetListSize(target, 0);
		ListVector::Append(target, source_child, source_entry.offset + source_entry.length, source_entry.offset);
		target_data[0] = list_entry_t(0, source_entry.length);
		return;
	}
	// gather the child rows of all valid rows, then append them in one call
	vector<sel_t> child_rows;
	for (idx_t i = 0; i < copy_count; i++) {
		if (!target_mask.RowIsValid(target_offset + i)) {
			continue;
		}
		auto source_entry = source_data[sel.GetIndex(source_offset + i)];
		for (idx_t j = 0; j < source_entry.length; j++) {
			child_rows.push_back(static_cast<sel_t>(source_entry.offset + j));
		}
	}
	auto running_offset = ListVector::GetListSize(target);
	SelectionVector child_sel(child_rows.data());
	ListVector::Append(target, source_child, child_sel, child_rows.size(), 0);
	for (idx_t i = 0; i < copy_count; i++) {
		auto source_entry = source_data[sel.GetIndex(source_offset + i)];
		target_data[target_offset + i] = list_entry_t(running_offset, source_entry.length);
		if (target_mask.RowIsValid(target_offset + i)) {
			running_offset += source_entry.length;
		}
	}
}

} // namespace

void VectorOperations::Copy(const Vector &source_p, Vector &target, const SelectionVector &sel_p, idx_t source_count,
                            idx_t source_offset, idx_t target_offset, idx_t copy_count) {
	SelectionVector owned_sel;
	SelectionVector zero_sel;
	const SelectionVector *sel = &sel_p;
	const Vector *source = &source_p;
	bool resolved = false;
	while (!resolved) {
		switch (source->GetVectorType()) {
		case VectorType::DICTIONARY_VECTOR: {
			// compose the selections instead of flattening the dictionary
			auto &dictionary_sel = DictionaryVector::SelVector(*source);
			owned_sel.Initialize(dictionary_sel.Slice(*sel, source_count));
			sel = &owned_sel;
			source = &DictionaryVector::Child(*source);
			break;
		}
		case VectorType::SEQUENCE_VECTOR: {
			int64_t start, increment, sequence_count;
			SequenceVector::GetSequence(*source, start, increment, sequence_count);
			// room for every row the selection may name, also in sequences longer than a vector
			idx_t capacity = DEFAULT_VECTOR_CAPACITY;
			if (static_cast<idx_t>(sequence_count) > capacity) {
				capacity = static_cast<idx_t>(sequence_count);
			}
			if (!sel->IsSet() && source_count > capacity) {
				capacity = source_count;
			}
			Vector sequence(source->GetType(), capacity);
			VectorOperations::GenerateSequence(sequence, source_count, *sel, start, increment);
			VectorOperations::Copy(sequence, target, *sel, source_count, source_offset, target_offset, copy_count);
			return;
		}
		case VectorType::CONSTANT_VECTOR:
			sel = ConstantVector::ZeroSelectionVector(source_count, zero_sel);
			resolved = true;
			break;
		case VectorType::FLAT_VECTOR:
		case VectorType::FSST_VECTOR:
			resolved = true;
			break;
		default:
			throw NotImplementedException("FIXME unimplemented vector type for VectorOperations::Copy");
		}
	}
	if (copy_count == 0) {
		return;
	}
	auto target_vector_type = target.GetVectorType();
	if (copy_count == 1 && target_vector_type == VectorType::CONSTANT_VECTOR) {
		// one value into a constant: write its row 0 and keep it constant
		target_offset = 0;
		target.SetVectorType(VectorType::FLAT_VECTOR);
	}
	FlatVector::VerifyFlatVector(target);

	auto &target_mask = FlatVector::Validity(target);
	if (source->GetVectorType() == VectorType::CONSTANT_VECTOR) {
		if (ConstantVector::IsNull(*source)) {
			for (idx_t i = 0; i < copy_count; i++) {
				target_mask.SetInvalid(target_offset + i);
			}
		} else if (!target_mask.AllValid()) {
			for (idx_t i = 0; i < copy_count; i++) {
				target_mask.SetValidUnsafe(target_offset + i);
			}
		}
	} else {
		target_mask.CopySel(source->validity, *sel, source_offset, target_offset, copy_count);
	}

	if (source->GetVectorType() == VectorType::FSST_VECTOR) {
		FSSTVector::DecompressVector(*source, target, source_offset, target_offset, copy_count, sel);
	} else {
		switch (source->GetType().InternalType()) {
		case PhysicalType::BOOL:
		case PhysicalType::INT8:
			TemplatedCopy<int8_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::UINT8:
			TemplatedCopy<uint8_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::INT16:
			TemplatedCopy<int16_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::UINT16:
			TemplatedCopy<uint16_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::INT32:
			TemplatedCopy<int32_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::UINT32:
			TemplatedCopy<uint32_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::INT64:
			TemplatedCopy<int64_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::UINT64:
			TemplatedCopy<uint64_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::FLOAT:
			TemplatedCopy<float>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::DOUBLE:
			TemplatedCopy<double>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::INTERVAL:
			TemplatedCopy<interval_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::INT128:
			TemplatedCopy<hugeint_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::UINT128:
			TemplatedCopy<uhugeint_t>(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::VARCHAR:
			CopyStrings(*source, *sel, target, source_offset, target_offset, copy_count);
			break;
		case PhysicalType::STRUCT: {
			// struct children line up with the caller's row positions, so they take the
			// caller's selection, not the composed one
			auto &source_children = StructVector::GetEntries(*source);
			auto &target_children = StructVector::GetEntries(target);
			for (idx_t i = 0; i < source_children.size(); i++) {
				VectorOperations::Copy(*source_children[i], *target_children[i], sel_p, source_count, source_offset,
				                       target_offset, copy_count);
			}
			break;
		}
		case PhysicalType::ARRAY: {
			if (target.GetType().InternalType() != PhysicalType::ARRAY) {
				ThrowVectorTypeMismatch(PhysicalType::ARRAY, target.GetType().InternalType());
			}
			auto array_size = ArrayType::GetSize(source->GetType());
			if (ArrayType::GetSize(target.GetType()) != array_size) {
				// the target's child is sized for its own array size: copying would overrun it
				throw InternalException("Cannot copy arrays of size %d into arrays of size %d", array_size,
				                        ArrayType::GetSize(target.GetType()));
			}
			SelectionVector child_sel(source_count * array_size);
			for (idx_t i = 0; i < copy_count; i++) {
				auto source_idx = sel->GetIndex(source_offset + i);
				for (idx_t j = 0; j < array_size; j++) {
					child_sel.SetIndex((source_offset + i) * array_size + j, source_idx * array_size + j);
				}
			}
			VectorOperations::Copy(ArrayVector::GetEntry(*source), ArrayVector::GetEntry(target), child_sel,
			                       source_count * array_size, source_offset * array_size, target_offset * array_size,
			                       copy_count * array_size);
			break;
		}
		case PhysicalType::LIST:
			CopyLists(*source, *sel, target, source_offset, target_offset, copy_count,
			          target_vector_type == VectorType::CONSTANT_VECTOR);
			break;
		default:
			throw NotImplementedException("Unimplemented type '%s' for copy!", source->GetType().InternalType());
		}
	}
	if (target_vector_type != VectorType::FLAT_VECTOR) {
		target.SetVectorType(target_vector_type);
	}
}

void VectorOperations::Copy(const Vector &source, Vector &target, const SelectionVector &sel, idx_t source_count,
                            idx_t source_offset, idx_t target_offset) {
	D_ASSERT(source_offset <= source_count);
	VectorOperations::Copy(source, target, sel, source_count, source_offset, target_offset,
	                       source_count - source_offset);
}

void VectorOperations::Copy(const Vector &source, Vector &target, idx_t source_count, idx_t source_offset,
                            idx_t target_offset) {
	VectorOperations::Copy(source, target, *FlatVector::IncrementalSelectionVector(), source_count, source_offset,
	                       target_offset);
}

} // namespace vellum
