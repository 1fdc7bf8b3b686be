#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

template <class T>
void RepeatConstant(data_ptr_t target, const_data_ptr_t source, idx_t count) {
	T value;
	memcpy(&value, source, sizeof(T));
	auto typed_target = reinterpret_cast<T *>(target);
	for (idx_t i = 0; i < count; i++) {
		typed_target[i] = value;
	}
}

//! Writes the constant's one value into count rows of target.
void FillConstant(PhysicalType type, data_ptr_t target, const_data_ptr_t source, idx_t count) {
	switch (type) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
	case PhysicalType::UINT8:
		memset(target, *source, count);
		break;
	case PhysicalType::INT16:
	case PhysicalType::UINT16:
		RepeatConstant<uint16_t>(target, source, count);
		break;
	case PhysicalType::INT32:
	case PhysicalType::UINT32:
	case PhysicalType::FLOAT:
		RepeatConstant<uint32_t>(target, source, count);
		break;
	case PhysicalType::INT64:
	case PhysicalType::UINT64:
	case PhysicalType::DOUBLE:
		RepeatConstant<uint64_t>(target, source, count);
		break;
	case PhysicalType::INTERVAL:
	case PhysicalType::INT128:
	case PhysicalType::UINT128:
	case PhysicalType::VARCHAR:
	case PhysicalType::LIST: {
		// 16-byte values; VARCHAR rows share the string bytes, LIST rows the child range
		struct SixteenBytes {
			uint64_t low;
			uint64_t high;
		};
		RepeatConstant<SixteenBytes>(target, source, count);
		break;
	}
	default:
		throw InternalException("Unimplemented type for VectorOperations::Flatten");
	}
}

} // namespace

void Vector::Flatten(idx_t count) {
	switch (GetVectorType()) {
	case VectorType::FLAT_VECTOR:
		switch (GetType().InternalType()) {
		case PhysicalType::STRUCT:
			for (auto &entry : StructVector::GetEntries(*this)) {
				entry->Flatten(count);
			}
			break;
		case PhysicalType::LIST: {
			auto &child = ListVector::GetEntry(*this);
			child.Flatten(ListVector::GetListSize(*this));
			break;
		}
		case PhysicalType::ARRAY: {
			auto &child = ArrayVector::GetEntry(*this);
			child.Flatten(ArrayVector::GetTotalSize(*this));
			break;
		}
		default:
			break;
		}
		break;
	case VectorType::FSST_VECTOR: {
		// the whole vector is decompressed, whatever count asks for
		auto fsst_count = FSSTVector::GetCount(*this);
		Vector other(GetType(), fsst_count);
		VectorOperations::Copy(*this, other, fsst_count, 0, 0);
		Reference(other);
		break;
	}
	case VectorType::DICTIONARY_VECTOR: {
		Vector other(GetType(), count);
		VectorOperations::Copy(*this, other, count, 0, 0);
		Reference(other);
		break;
	}
	case VectorType::SEQUENCE_VECTOR: {
		int64_t start, increment, sequence_count;
		SequenceVector::GetSequence(*this, start, increment, sequence_count);
		auto sequence_rows = NumericCast<idx_t>(sequence_count);
		buffer = VectorBuffer::CreateStandardVector(GetType(), std::max<idx_t>(DEFAULT_VECTOR_CAPACITY, sequence_rows));
		data = buffer->GetData();
		// the mask must be able to describe every row the buffer now holds
		validity.Resize(sequence_rows);
		VectorOperations::GenerateSequence(*this, sequence_rows, start, increment);
		break;
	}
	case VectorType::CONSTANT_VECTOR: {
		bool is_null = ConstantVector::IsNull(*this);
		// the mask must cover every flattened row, so that a NULL set later (or the NULL
		// written below) stays inside the bitmap; the added rows start valid
		validity.Resize(count);
		auto old_buffer = std::move(buffer);
		auto old_data = data;
		buffer = VectorBuffer::CreateStandardVector(GetType(), std::max<idx_t>(DEFAULT_VECTOR_CAPACITY, count));
		if (old_buffer) {
			buffer->MoveAuxiliaryData(*old_buffer);
		}
		data = buffer->GetData();
		vector_type = VectorType::FLAT_VECTOR;
		auto internal_type = GetType().InternalType();
		if (is_null && internal_type != PhysicalType::ARRAY) {
			validity.SetAllInvalid(count);
			if (internal_type != PhysicalType::STRUCT) {
				return;
			}
		}
		switch (internal_type) {
		case PhysicalType::STRUCT: {
			auto normalified_buffer = make_shared_ptr<VectorStructBuffer>();
			auto &new_children = normalified_buffer->GetChildren();
			for (auto &child : StructVector::GetEntries(*this)) {
				auto vector = make_uniq<Vector>(*child);
				vector->Flatten(count);
				new_children.push_back(std::move(vector));
			}
			auxiliary = std::move(normalified_buffer);
			break;
		}
		case PhysicalType::ARRAY: {
			auto &original_child = ArrayVector::GetEntry(*this);
			auto array_size = ArrayType::GetSize(GetType());
			auto flattened_buffer = make_shared_ptr<VectorArrayBuffer>(GetType(), count);
			auto &new_child = flattened_buffer->GetChild();
			auto child_count = count * array_size;
			if (is_null) {
				validity.SetAllInvalid(count);
				new_child.validity.SetAllInvalid(child_count);
				new_child.Flatten(child_count);
			}
			// repeat the one array's elements for every row
			Vector child_copy(original_child);
			child_copy.Flatten(child_count);
			SelectionVector sel(child_count);
			for (idx_t array_idx = 0; array_idx < count; array_idx++) {
				for (idx_t elem_idx = 0; elem_idx < array_size; elem_idx++) {
					auto position = array_idx * array_size + elem_idx;
					if (!child_copy.validity.RowIsValid(elem_idx)) {
						FlatVector::SetNull(new_child, position, true);
					}
					sel.SetIndex(position, elem_idx);
				}
			}
			VectorOperations::Copy(child_copy, new_child, sel, child_count, 0, 0);
			auxiliary = std::move(flattened_buffer);
			break;
		}
		default:
			FillConstant(internal_type, data, old_data, count);
			break;
		}
		break;
	}
	default:
		throw InternalException("Unimplemented type for normalify");
	}
}

void Vector::Flatten(const SelectionVector &sel, idx_t count) {
	switch (GetVectorType()) {
	case VectorType::FLAT_VECTOR:
		break;
	case VectorType::FSST_VECTOR: {
		Vector other(GetType(), count);
		VectorOperations::Copy(*this, other, sel, count, 0, 0);
		Reference(other);
		break;
	}
	case VectorType::SEQUENCE_VECTOR: {
		int64_t start, increment;
		SequenceVector::GetSequence(*this, start, increment);
		// values are written at the selected rows themselves, so the buffer must reach the
		// largest of them (a dictionary over a long sequence selects rows past 2048)
		idx_t rows = DEFAULT_VECTOR_CAPACITY;
		for (idx_t i = 0; i < count; i++) {
			rows = std::max<idx_t>(rows, sel.GetIndex(i) + 1);
		}
		buffer = VectorBuffer::CreateStandardVector(GetType(), rows);
		data = buffer->GetData();
		validity.Resize(rows);
		VectorOperations::GenerateSequence(*this, count, sel, start, increment);
		break;
	}
	default:
		throw InternalException("Unimplemented type for normalify with selection vector");
	}
}

void Vector::ToUnifiedFormat(idx_t count, UnifiedVectorFormat &format) {
	format.physical_type = GetType().InternalType();
	switch (GetVectorType()) {
	case VectorType::CONSTANT_VECTOR:
		format.sel = ConstantVector::ZeroSelectionVector(count, format.owned_sel);
		format.data = data;
		format.validity = validity;
		break;
	case VectorType::DICTIONARY_VECTOR: {
		auto &sel = DictionaryVector::SelVector(*this);
		format.owned_sel.Initialize(sel);
		format.sel = &format.owned_sel;
		auto &child = DictionaryVector::Child(*this);
		if (child.GetVectorType() == VectorType::FLAT_VECTOR) {
			format.data = child.data;
			format.validity = child.validity;
		} else {
			// a sequence child: flatten a reference once and keep it in place of the child,
			// so that later reads reuse it
			Vector child_vector(child);
			child_vector.Flatten(sel, count);
			auto new_aux = make_shared_ptr<VectorChildBuffer>(std::move(child_vector));
			format.data = new_aux->data.data;
			format.validity = new_aux->data.validity;
			auxiliary = std::move(new_aux);
		}
		break;
	}
	default:
		Flatten(count);
		format.sel = FlatVector::IncrementalSelectionVector();
		format.data = data;
		format.validity = validity;
		break;
	}
}

void Vector::RecursiveToUnifiedFormat(Vector &input, idx_t count, RecursiveUnifiedVectorFormat &data) {
	input.ToUnifiedFormat(count, data.unified);
	data.logical_type = input.GetType();
	switch (input.GetType().InternalType()) {
	case PhysicalType::LIST: {
		auto &child = ListVector::GetEntry(input);
		auto child_count = ListVector::GetListSize(input);
		data.children.emplace_back();
		Vector::RecursiveToUnifiedFormat(child, child_count, data.children.back());
		break;
	}
	case PhysicalType::ARRAY: {
		auto &child = ArrayVector::GetEntry(input);
		auto array_size = ArrayType::GetSize(input.GetType());
		data.children.emplace_back();
		Vector::RecursiveToUnifiedFormat(child, count * array_size, data.children.back());
		break;
	}
	case PhysicalType::STRUCT: {
		auto &children = StructVector::GetEntries(input);
		// all entries first, so that the list is not reallocated while an entry is filled
		for (idx_t i = 0; i < children.size(); i++) {
			data.children.emplace_back();
		}
		for (idx_t i = 0; i < children.size(); i++) {
			Vector::RecursiveToUnifiedFormat(*children[i], count, data.children[i]);
		}
		break;
	}
	default:
		break;
	}
}

void Vector::Sequence(int64_t start, int64_t increment, idx_t count) {
	vector_type = VectorType::SEQUENCE_VECTOR;
	buffer = make_shared_ptr<VectorBuffer>(sizeof(int64_t) * 3);
	auto sequence_data = reinterpret_cast<int64_t *>(buffer->GetData());
	sequence_data[0] = start;
	sequence_data[1] = increment;
	sequence_data[2] = static_cast<int64_t>(count);
	validity.Reset();
	auxiliary.reset();
}

void SequenceVector::GetSequence(const Vector &vector, int64_t &start, int64_t &increment, int64_t &sequence_count) {
	D_ASSERT(vector.GetVectorType() == VectorType::SEQUENCE_VECTOR);
	auto data = reinterpret_cast<int64_t *>(vector.buffer->GetData());
	start = data[0];
	increment = data[1];
	sequence_count = data[2];
}

void SequenceVector::GetSequence(const Vector &vector, int64_t &start, int64_t &increment) {
	int64_t sequence_count;
	GetSequence(vector, start, increment, sequence_count);
}

void Vector::FindResizeInfos(vector<ResizeInfo> &resize_infos, idx_t multiplier) {
	resize_infos.emplace_back(*this, data, buffer.get(), multiplier);
	if (data) {
		// the vector's own values are all there is; a list's child is grown by the list itself
		return;
	}
	auto &aux = *auxiliary;
	switch (aux.GetBufferType()) {
	case VectorBufferType::LIST_BUFFER: {
		auto &child = aux.Cast<VectorListBuffer>().GetChild();
		child.FindResizeInfos(resize_infos, multiplier);
		break;
	}
	case VectorBufferType::STRUCT_BUFFER: {
		for (auto &child : aux.Cast<VectorStructBuffer>().GetChildren()) {
			child->FindResizeInfos(resize_infos, multiplier);
		}
		break;
	}
	case VectorBufferType::ARRAY_BUFFER: {
		auto &array_buffer = aux.Cast<VectorArrayBuffer>();
		auto new_multiplier = array_buffer.GetArraySize() * multiplier;
		array_buffer.GetChild().FindResizeInfos(resize_infos, new_multiplier);
		break;
	}
	default:
		break;
	}
}

void Vector::Resize(idx_t current_size, idx_t new_size) {
	if (!buffer) {
		buffer = make_shared_ptr<VectorBuffer>(idx_t(0));
	}
	vector<ResizeInfo> resize_infos;
	FindResizeInfos(resize_infos, 1);
	for (auto &resize_info : resize_infos) {
		resize_info.vec.validity.Resize(new_size * resize_info.multiplier);
		if (!resize_info.data) {
			continue;
		}
		auto type_size = GetTypeIdSize(resize_info.vec.GetType().InternalType());
		auto old_size = current_size * resize_info.multiplier * type_size;
		auto target_size = new_size * resize_info.multiplier * type_size;
		// a hard cap on one vector's storage, so that runaway growth fails clearly
		static constexpr idx_t MAXIMUM_VECTOR_SIZE = 137438953472ULL;
		if (target_size > MAXIMUM_VECTOR_SIZE) {
			auto target_text = StringUtil::BytesToHumanReadableString(target_size, 1024);
			auto max_text = StringUtil::BytesToHumanReadableString(MAXIMUM_VECTOR_SIZE, 1024);
			throw OutOfRangeException("Cannot resize vector to %s: maximum allowed vector size is %s", target_text,
			                          max_text);
		}
		auto &resize_buffer = *resize_info.buffer;
		auto allocator = resize_buffer.GetAllocator();
		auto &used_allocator = allocator ? *allocator : Allocator::DefaultAllocator();
		AllocatedData new_data(used_allocator, used_allocator.AllocateData(target_size), target_size);
		if (old_size > 0) {
			memcpy(new_data.get(), resize_info.data, old_size);
		}
		resize_buffer.SetData(std::move(new_data), used_allocator);
		resize_info.vec.data = resize_buffer.GetData();
	}
}

idx_t Vector::GetAllocationSize(idx_t cardinality) const {
	auto internal_type = GetType().InternalType();
	switch (internal_type) {
	case PhysicalType::STRUCT: {
		idx_t size = 0;
		for (auto &child : StructVector::GetEntries(*this)) {
			size += child->GetAllocationSize(cardinality);
		}
		return size;
	}
	case PhysicalType::LIST: {
		auto &child = ListVector::GetEntry(*this);
		return cardinality * GetTypeIdSize(internal_type) + child.GetAllocationSize(ListVector::GetListCapacity(*this));
	}
	case PhysicalType::ARRAY: {
		auto &child = ArrayVector::GetEntry(*this);
		return child.GetAllocationSize(ArrayVector::GetTotalSize(*this));
	}
	default:
		return cardinality * GetTypeIdSize(internal_type);
	}
}

} // namespace vellum
