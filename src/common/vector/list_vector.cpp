#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

//! The largest number of child rows one list may hold.
constexpr idx_t MAXIMUM_LIST_CAPACITY = 137438953472ULL;

const Vector &LookThroughDictionaries(const Vector &vector) {
	auto current = &vector;
	while (current->GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		current = &DictionaryVector::Child(*current);
	}
	return *current;
}

Vector &LookThroughDictionaries(Vector &vector) {
	auto current = &vector;
	while (current->GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		current = &DictionaryVector::Child(*current);
	}
	return *current;
}

//! The list buffer of a vector that is not a dictionary. The kind is checked because a
//! wrong buffer would be read as a list buffer otherwise.
VectorListBuffer &OwnListBuffer(const Vector &vector) {
	auto &auxiliary = *vector.GetAuxiliary();
	if (auxiliary.GetBufferType() != VectorBufferType::LIST_BUFFER) {
		throw InternalException("Operation requires a LIST vector with its own list buffer");
	}
	return auxiliary.Cast<VectorListBuffer>();
}

VectorArrayBuffer &OwnArrayBuffer(const Vector &vector) {
	auto &auxiliary = *vector.GetAuxiliary();
	if (auxiliary.GetBufferType() != VectorBufferType::ARRAY_BUFFER) {
		throw InternalException("Operation requires an ARRAY vector with its own array buffer");
	}
	return auxiliary.Cast<VectorArrayBuffer>();
}


} // namespace

void VectorListBuffer::Reserve(idx_t to_reserve) {
	if (to_reserve <= capacity) {
		return;
	}
	if (to_reserve > MAXIMUM_LIST_CAPACITY) {
		throw OutOfRangeException("Cannot resize vector to %d rows: maximum allowed vector size is %s", to_reserve,
		                          StringUtil::BytesToHumanReadableString(MAXIMUM_LIST_CAPACITY, 1024));
	}
	auto new_capacity = NextPowerOfTwo(to_reserve);
	child->Resize(capacity, new_capacity);
	capacity = new_capacity;
}

void VectorListBuffer::Append(const Vector &to_append, idx_t to_append_size, idx_t source_offset) {
	Reserve(size + to_append_size - source_offset);
	VectorOperations::Copy(to_append, *child, to_append_size, source_offset, size);
	size += to_append_size - source_offset;
}

void VectorListBuffer::Append(const Vector &to_append, const SelectionVector &sel, idx_t to_append_size,
                              idx_t source_offset) {
	Reserve(size + to_append_size - source_offset);
	VectorOperations::Copy(to_append, *child, sel, to_append_size, source_offset, size);
	size += to_append_size - source_offset;
}

void VectorListBuffer::PushBack(const Value &insert) {
	if (capacity == 0) {
		// doubling cannot start from nothing, and a child made for no rows has no storage to
		// grow: give it one row (it holds no rows yet, so nothing is lost)
		child->Initialize(false, 1);
		capacity = 1;
	}
	// single elements grow by doubling, without the power-of-two rounding and the size limit
	// of Reserve
	while (size + 1 > capacity) {
		child->Resize(capacity, capacity * 2);
		capacity *= 2;
	}
	// the size grows only once the row is written, so a failed cast leaves the list as it was
	child->SetValue(size, insert);
	size++;
}

const Vector &ListVector::GetEntry(const Vector &vector) {
	auto &list = LookThroughDictionaries(vector);
	return OwnListBuffer(list).GetChild();
}

Vector &ListVector::GetEntry(Vector &vector) {
	auto &list = LookThroughDictionaries(vector);
	return OwnListBuffer(list).GetChild();
}

idx_t ListVector::GetListSize(const Vector &vector) {
	auto &list = LookThroughDictionaries(vector);
	return OwnListBuffer(list).GetSize();
}

void ListVector::SetListSize(Vector &vector, idx_t size) {
	auto &list = LookThroughDictionaries(vector);
	OwnListBuffer(list).SetSize(size);
}

idx_t ListVector::GetListCapacity(const Vector &vector) {
	auto &list = LookThroughDictionaries(vector);
	return OwnListBuffer(list).GetCapacity();
}

void ListVector::Reserve(Vector &vector, idx_t required_capacity) {
	OwnListBuffer(vector).Reserve(required_capacity);
}

void ListVector::Append(Vector &target, const Vector &source, idx_t source_size, idx_t source_offset) {
	if (source_size - source_offset == 0) {
		return;
	}
	OwnListBuffer(target).Append(source, source_size, source_offset);
}

void ListVector::Append(Vector &target, const Vector &source, const SelectionVector &sel, idx_t source_size,
                        idx_t source_offset) {
	if (source_size - source_offset == 0) {
		return;
	}
	OwnListBuffer(target).Append(source, sel, source_size, source_offset);
}

void ListVector::PushBack(Vector &target, const Value &insert) {
	OwnListBuffer(target).PushBack(insert);
}

void ListVector::ReferenceEntry(Vector &vector, Vector &other) {
	vector.auxiliary = other.auxiliary;
}

namespace {

void VerifyListFormat(const UnifiedVectorFormat &format) {
	if (format.physical_type != PhysicalType::LIST) {
		ThrowUnifiedFormatTypeMismatch(PhysicalType::LIST, format.physical_type);
	}
}

} // namespace

ConsecutiveChildListInfo ListVector::GetConsecutiveChildListInfo(Vector &list, idx_t offset, idx_t count) {
	ConsecutiveChildListInfo info;
	UnifiedVectorFormat format;
	list.ToUnifiedFormat(offset + count, format);
	VerifyListFormat(format);
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(format);

	bool found_valid = false;
	for (idx_t i = offset; i < offset + count; i++) {
		auto index = format.sel->GetIndex(i);
		if (format.validity.RowIsValid(index)) {
			info.child_list_info.offset = entries[index].offset;
			info.child_list_info.length = entries[index].length;
			found_valid = true;
			break;
		}
	}
	if (list.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		return info;
	}
	auto first_offset = info.child_list_info.offset;
	auto first_length = info.child_list_info.length;
	idx_t total_length = 0;
	bool is_consecutive = true;
	for (idx_t i = offset; i < offset + count; i++) {
		auto index = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(index)) {
			continue;
		}
		auto &entry = entries[index];
		if (entry.offset != first_offset || entry.length != first_length) {
			info.is_constant = false;
		}
		if (entry.offset != first_offset + total_length) {
			is_consecutive = false;
		}
		total_length += entry.length;
	}
	if (found_valid) {
		info.child_list_info.length = total_length;
	}
	if (info.is_constant) {
		info.child_list_info.length = first_length;
	} else if (!is_consecutive) {
		info.needs_slicing = true;
	}
	return info;
}

void ListVector::GetConsecutiveChildSelVector(Vector &list, SelectionVector &sel, idx_t offset, idx_t count) {
	UnifiedVectorFormat format;
	list.ToUnifiedFormat(offset + count, format);
	VerifyListFormat(format);
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(format);
	idx_t position = 0;
	for (idx_t i = offset; i < offset + count; i++) {
		auto index = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(index)) {
			continue;
		}
		auto &entry = entries[index];
		for (idx_t k = 0; k < entry.length; k++) {
			sel.SetIndex(position++, entry.offset + k);
		}
	}
}

void ListVector::GetConsecutiveChildList(Vector &list, Vector &result, idx_t offset, idx_t count) {
	auto info = ListVector::GetConsecutiveChildListInfo(list, offset, count);
	if (!info.needs_slicing) {
		return;
	}
	auto length = info.child_list_info.length;
	SelectionVector sel(length);
	ListVector::GetConsecutiveChildSelVector(list, sel, offset, count);
	result.Slice(sel, length);
	result.Flatten(length);
}

const Vector &ArrayVector::GetEntry(const Vector &vector) {
	auto &array = LookThroughDictionaries(vector);
	return OwnArrayBuffer(array).GetChild();
}

Vector &ArrayVector::GetEntry(Vector &vector) {
	auto &array = LookThroughDictionaries(vector);
	return OwnArrayBuffer(array).GetChild();
}

idx_t ArrayVector::GetTotalSize(const Vector &vector) {
	auto &array = LookThroughDictionaries(vector);
	return OwnArrayBuffer(array).GetChildSize();
}

} // namespace vellum
