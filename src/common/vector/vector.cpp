#include "vellum/common/types/vector.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector_cache.hpp"

#include <cstring>

namespace vellum {

void ThrowVectorTypeMismatch(PhysicalType expected, PhysicalType found) {
	throw InternalException("Expected vector of type %s, but found vector of type %s", expected, found);
}

void ThrowUnifiedFormatTypeMismatch(PhysicalType expected, PhysicalType found) {
	throw InternalException("Expected unified vector format of type %s, but found type %s", expected, found);
}

void ThrowNonFlatVector() {
	throw InternalException("Operation requires a flat vector but a non-flat vector was encountered");
}

void ThrowNonDictionaryVector() {
	throw InternalException("Operation requires a dictionary vector but a non-dictionary vector was encountered");
}

std::string VectorTypeToString(VectorType type) {
	switch (type) {
	case VectorType::FLAT_VECTOR:
		return "FLAT";
	case VectorType::FSST_VECTOR:
		return "FSST";
	case VectorType::CONSTANT_VECTOR:
		return "CONSTANT";
	case VectorType::DICTIONARY_VECTOR:
		return "DICTIONARY";
	case VectorType::SEQUENCE_VECTOR:
		return "SEQUENCE";
	default:
		return "UNKNOWN";
	}
}

Vector::Vector(LogicalType type_p, data_ptr_t dataptr)
    : vector_type(VectorType::FLAT_VECTOR), type(std::move(type_p)), data(dataptr) {
	if (dataptr && !type.IsValid()) {
		throw InternalException("Cannot create a vector of type INVALID!");
	}
}

Vector::Vector(LogicalType type_p, bool create_data, bool zero_data, idx_t capacity)
    : vector_type(VectorType::FLAT_VECTOR), type(std::move(type_p)), data(nullptr), validity(capacity) {
	if (create_data) {
		Initialize(zero_data, capacity);
	}
}

Vector::Vector(LogicalType type_p, idx_t capacity) : Vector(std::move(type_p), true, false, capacity) {
}

Vector::Vector(Vector &other) : vector_type(VectorType::FLAT_VECTOR), type(other.type), data(nullptr) {
	Reference(other);
}

Vector::Vector(Vector &other, const SelectionVector &sel, idx_t count)
    : vector_type(VectorType::FLAT_VECTOR), type(other.type), data(nullptr) {
	Slice(other, sel, count);
}

Vector::Vector(Vector &other, idx_t offset, idx_t end)
    : vector_type(VectorType::FLAT_VECTOR), type(other.type), data(nullptr) {
	Slice(other, offset, end);
}

Vector::Vector(const VectorCache &cache) : vector_type(VectorType::FLAT_VECTOR), type(cache.GetType()), data(nullptr) {
	ResetFromCache(cache);
}

Vector::Vector(Vector &&other) noexcept
    : vector_type(other.vector_type), type(std::move(other.type)), data(other.data),
      validity(std::move(other.validity)), buffer(std::move(other.buffer)), auxiliary(std::move(other.auxiliary)),
      cached_hashes(std::move(other.cached_hashes)) {
}

void Vector::Reference(const Vector &other) {
	if (other.GetType().id() != GetType().id()) {
		throw InternalException("Vector::Reference used on vector of different type (source %s referenced %s)",
		                        GetType(), other.GetType());
	}
	Reinterpret(other);
}

void Vector::ReferenceAndSetType(const Vector &other) {
	if (&other != this) {
		type = other.GetType();
	}
	Reference(other);
}

void Vector::ResetFromCache(const VectorCache &cache) {
	cache.ResetFromCache(*this);
}

void Vector::Initialize(bool zero_data, idx_t capacity) {
	auxiliary.reset();
	validity.Reset();
	auto internal_type = type.InternalType();
	switch (internal_type) {
	case PhysicalType::STRUCT:
		auxiliary = make_shared_ptr<VectorStructBuffer>(type, capacity);
		break;
	case PhysicalType::LIST:
		auxiliary = make_shared_ptr<VectorListBuffer>(type, capacity);
		break;
	case PhysicalType::ARRAY:
		auxiliary = make_shared_ptr<VectorArrayBuffer>(type, capacity);
		break;
	default:
		break;
	}
	auto type_size = GetTypeIdSize(internal_type);
	if (type_size > 0) {
		buffer = VectorBuffer::CreateStandardVector(internal_type, capacity);
		data = buffer->GetData();
		if (zero_data && data) {
			memset(data, 0, capacity * type_size);
		}
	}
	if (capacity > validity.Capacity()) {
		validity.Resize(capacity);
	}
}

void Vector::SetVectorType(VectorType new_vector_type) {
	vector_type = new_vector_type;
	auto physical_type = GetType().InternalType();
	if ((vector_type == VectorType::FLAT_VECTOR || vector_type == VectorType::CONSTANT_VECTOR) &&
	    TypeIsConstantSize(physical_type)) {
		// fixed-width values need no string heap or nested children
		auxiliary.reset();
	}
	if (vector_type == VectorType::CONSTANT_VECTOR && physical_type == PhysicalType::STRUCT) {
		// struct children are addressed with the struct's row number, so they follow its layout
		for (auto &entry : StructVector::GetEntries(*this)) {
			entry->SetVectorType(vector_type);
		}
	}
}

void FlatVector::SetNull(Vector &vector, idx_t row, bool is_null) {
	if (!is_null) {
		vector.validity.SetValid(row);
		return;
	}
	vector.validity.SetInvalid(row);
	auto physical_type = vector.GetType().InternalType();
	if (physical_type == PhysicalType::STRUCT) {
		for (auto &entry : StructVector::GetEntries(vector)) {
			FlatVector::SetNull(*entry, row, true);
		}
	} else if (physical_type == PhysicalType::ARRAY) {
		auto array_size = ArrayType::GetSize(vector.GetType());
		auto &child = ArrayVector::GetEntry(vector);
		for (idx_t child_row = row * array_size; child_row < (row + 1) * array_size; child_row++) {
			FlatVector::SetNull(child, child_row, true);
		}
	}
}

void ConstantVector::SetNull(Vector &vector, bool is_null) {
	if (!is_null) {
		vector.validity.SetValid(0);
		return;
	}
	vector.validity.SetInvalid(0);
	auto physical_type = vector.GetType().InternalType();
	if (physical_type == PhysicalType::STRUCT) {
		for (auto &entry : StructVector::GetEntries(vector)) {
			entry->SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(*entry, true);
		}
	} else if (physical_type == PhysicalType::ARRAY) {
		auto array_size = ArrayType::GetSize(vector.GetType());
		auto &child = ArrayVector::GetEntry(vector);
		if (child.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			ConstantVector::SetNull(child, true);
		} else {
			for (idx_t child_row = 0; child_row < array_size; child_row++) {
				FlatVector::SetNull(child, child_row, true);
			}
		}
	}
}

const sel_t ConstantVector::ZERO_VECTOR[DEFAULT_VECTOR_CAPACITY] = {0};

const SelectionVector *ConstantVector::ZeroSelectionVector() {
	// borrows the read-only zero table; never written
	static const SelectionVector ZERO_SELECTION_VECTOR(const_cast<sel_t *>(ConstantVector::ZERO_VECTOR)); // NOLINT
	return &ZERO_SELECTION_VECTOR;
}

const SelectionVector *ConstantVector::ZeroSelectionVector(idx_t count, SelectionVector &owned_sel) {
	if (count <= DEFAULT_VECTOR_CAPACITY) {
		return ZeroSelectionVector();
	}
	owned_sel.Initialize(count);
	memset(owned_sel.GetData(), 0, count * sizeof(sel_t));
	return &owned_sel;
}

const SelectionVector *FlatVector::IncrementalSelectionVector() {
	static const SelectionVector INCREMENTAL_SELECTION_VECTOR;
	return &INCREMENTAL_SELECTION_VECTOR;
}

UnifiedVectorFormat::UnifiedVectorFormat() : sel(nullptr), data(nullptr), physical_type(PhysicalType::INVALID) {
}

UnifiedVectorFormat::UnifiedVectorFormat(UnifiedVectorFormat &&other) noexcept
    : sel(other.sel), data(other.data), validity(std::move(other.validity)), owned_sel(std::move(other.owned_sel)),
      physical_type(other.physical_type) {
	if (other.sel == &other.owned_sel) {
		sel = &owned_sel;
	}
	other.sel = nullptr;
	other.data = nullptr;
	other.validity = ValidityMask();
	other.owned_sel = SelectionVector();
	other.physical_type = PhysicalType::INVALID;
}

UnifiedVectorFormat &UnifiedVectorFormat::operator=(UnifiedVectorFormat &&other) noexcept {
	bool other_owns_selection = other.sel == &other.owned_sel;
	bool this_owns_selection = sel == &owned_sel;
	std::swap(sel, other.sel);
	std::swap(data, other.data);
	std::swap(validity, other.validity);
	std::swap(owned_sel, other.owned_sel);
	std::swap(physical_type, other.physical_type);
	if (other_owns_selection) {
		sel = &owned_sel;
	}
	if (this_owns_selection) {
		other.sel = &other.owned_sel;
	}
	return *this;
}

} // namespace vellum
