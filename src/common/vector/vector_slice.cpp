#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

void Vector::Slice(const Vector &other, const SelectionVector &sel, idx_t count) {
	Reference(other);
	Slice(sel, count);
}

void Vector::Slice(const SelectionVector &sel, idx_t count) {
	if (GetVectorType() == VectorType::CONSTANT_VECTOR) {
		// every row reads the one value whatever the selection
		return;
	}
	if (GetVectorType() == VectorType::FSST_VECTOR) {
		Flatten(sel, count);
		return;
	}
	if (GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		// merge into one dictionary level over the same child
		auto &current_buffer = buffer->Cast<DictionaryBuffer>();
		auto dictionary_size = current_buffer.GetDictionarySize();
		auto dictionary_id = current_buffer.GetDictionaryId();
		auto &current_sel = current_buffer.GetSelVector();
		auto sliced_data = current_sel.Slice(sel, count);
		buffer = make_shared_ptr<DictionaryBuffer>(std::move(sliced_data));
		if (GetType().InternalType() == PhysicalType::STRUCT) {
			// the fields are aligned to the old rows: slice them once more with the same selection
			auto &child_vector = DictionaryVector::Child(*this);
			Vector new_child(child_vector);
			new_child.auxiliary = make_shared_ptr<VectorStructBuffer>(new_child, sel, count);
			auxiliary = make_shared_ptr<VectorChildBuffer>(std::move(new_child));
		}
		if (dictionary_size.IsValid()) {
			auto &new_buffer = buffer->Cast<DictionaryBuffer>();
			new_buffer.SetDictionarySize(dictionary_size);
			new_buffer.SetDictionaryId(std::move(dictionary_id));
		}
		return;
	}
	// flat and sequence vectors are wrapped into a dictionary over themselves
	Vector child_vector(*this);
	auto internal_type = GetType().InternalType();
	if (internal_type == PhysicalType::STRUCT) {
		child_vector.auxiliary = make_shared_ptr<VectorStructBuffer>(*this, sel, count);
	}
	auto child_ref = make_shared_ptr<VectorChildBuffer>(std::move(child_vector));
	auto dict_buffer = make_shared_ptr<DictionaryBuffer>(sel);
	vector_type = VectorType::DICTIONARY_VECTOR;
	buffer = std::move(dict_buffer);
	auxiliary = std::move(child_ref);
	// the child keeps its own hash cache; this vector's rows are no longer the hashed ones
	cached_hashes.reset();
}

void Vector::Slice(const SelectionVector &sel, idx_t count, SelCache &cache) {
	if (GetVectorType() != VectorType::DICTIONARY_VECTOR || GetType().InternalType() == PhysicalType::STRUCT) {
		Slice(sel, count);
		return;
	}
	auto &current_buffer = buffer->Cast<DictionaryBuffer>();
	auto dictionary_size = current_buffer.GetDictionarySize();
	auto dictionary_id = current_buffer.GetDictionaryId();
	auto target_data = current_buffer.GetSelVector().GetData();
	auto entry = cache.cache.find(target_data);
	if (entry != cache.cache.end()) {
		// another column with the same selection was merged already: share its result
		auto &cached_buffer = entry->second->Cast<DictionaryBuffer>();
		buffer = make_shared_ptr<DictionaryBuffer>(cached_buffer.GetSelVector());
		vector_type = VectorType::DICTIONARY_VECTOR;
	} else {
		Slice(sel, count);
		cache.cache[target_data] = buffer;
	}
	if (dictionary_size.IsValid()) {
		auto &new_buffer = buffer->Cast<DictionaryBuffer>();
		new_buffer.SetDictionarySize(dictionary_size);
		new_buffer.SetDictionaryId(std::move(dictionary_id));
	}
}

void Vector::Dictionary(idx_t dictionary_size, const SelectionVector &sel, idx_t count) {
	Slice(sel, count);
	if (GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		if (dictionary_size == DConstants::INVALID_INDEX) {
			throw InternalException("optional_idx cannot be initialized with an invalid index");
		}
		buffer->Cast<DictionaryBuffer>().SetDictionarySize(dictionary_size);
	}
}

void Vector::Dictionary(Vector &dict, idx_t dictionary_size, const SelectionVector &sel, idx_t count) {
	if (dict.GetType().InternalType() == PhysicalType::VARCHAR && !dict.cached_hashes) {
		// every vector built over this dictionary shares one hash cache, filled on first use
		dict.cached_hashes = make_shared_ptr<VectorChildBuffer>(Vector(LogicalType::HASH, false, false, 0));
	}
	Reference(dict);
	Dictionary(dictionary_size, sel, count);
}

const Vector &DictionaryVector::GetCachedHashes(Vector &input) {
	auto &child = DictionaryVector::Child(input);
	auto &child_hashes = *child.cached_hashes;
	if (!child_hashes.data.data) {
		auto dictionary_count = DictionarySize(input).GetIndex();
		child_hashes.data.Initialize(false, dictionary_count);
		VectorOperations::Hash(child, child_hashes.data, dictionary_count);
	}
	return child_hashes.data;
}

void Vector::Slice(const Vector &other, idx_t offset, idx_t end) {
	D_ASSERT(end >= offset);
	auto count = end - offset;
	if (other.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		Reference(other);
		return;
	}
	if (other.GetVectorType() != VectorType::FLAT_VECTOR) {
		SelectionVector sel(count);
		for (idx_t i = 0; i < count; i++) {
			sel.SetIndex(i, offset + i);
		}
		Slice(other, sel, count);
		return;
	}
	auto internal_type = GetType().InternalType();
	if (internal_type == PhysicalType::STRUCT) {
		Vector new_vector(GetType());
		auto &entries = StructVector::GetEntries(new_vector);
		auto &other_entries = StructVector::GetEntries(other);
		D_ASSERT(entries.size() == other_entries.size());
		for (idx_t i = 0; i < entries.size(); i++) {
			entries[i]->Slice(*other_entries[i], offset, end);
		}
		new_vector.validity.Slice(other.validity, offset, count);
		Reference(new_vector);
	} else if (internal_type == PhysicalType::ARRAY) {
		Vector new_vector(GetType());
		auto &child_vector = ArrayVector::GetEntry(new_vector);
		auto &other_child = ArrayVector::GetEntry(other);
		auto array_size = ArrayType::GetSize(GetType());
		child_vector.Slice(other_child, offset * array_size, end * array_size);
		new_vector.validity.Slice(other.validity, offset, count);
		Reference(new_vector);
	} else {
		Reference(other);
		if (offset > 0) {
			data = data + GetTypeIdSize(internal_type) * offset;
			validity.Slice(other.validity, offset, count);
		}
	}
}

void Vector::Reinterpret(const Vector &other) {
	if (&other == this) {
		return;
	}
	vector_type = other.vector_type;
	buffer = other.buffer;
	if (vector_type != VectorType::DICTIONARY_VECTOR || type == other.type) {
		auxiliary = other.auxiliary;
		cached_hashes = other.cached_hashes;
	} else {
		// a dictionary viewed under another type: the child must be viewed under it too,
		// without disturbing the other vector's child
		Vector new_child(GetType(), nullptr);
		new_child.Reinterpret(DictionaryVector::Child(other));
		auxiliary = make_shared_ptr<VectorChildBuffer>(std::move(new_child));
	}
	data = other.data;
	validity = other.validity;
}

} // namespace vellum

namespace vellum {

void ConstantVector::Reference(Vector &vector, Vector &source, idx_t position, idx_t count) {
	// The target gets buffers of its own (or references to the source's), never writes into
	// buffers it may share with other vectors.
	auto internal_type = source.GetType().InternalType();
	switch (internal_type) {
	case PhysicalType::LIST:
	case PhysicalType::STRUCT:
	case PhysicalType::ARRAY: {
		UnifiedVectorFormat source_format;
		source.ToUnifiedFormat(count, source_format);
		auto source_index = source_format.sel->GetIndex(position);
		if (!source_format.validity.RowIsValid(source_index)) {
			// a NULL of the source's type, made constant down to the nested children
			vector.Reference(Value(source.GetType()));
			return;
		}
		if (internal_type == PhysicalType::LIST) {
			auto source_entry = UnifiedVectorFormat::GetData<list_entry_t>(source_format)[source_index];
			vector.buffer = VectorBuffer::CreateConstantVector(PhysicalType::LIST);
			vector.data = vector.buffer->GetData();
			reinterpret_cast<list_entry_t *>(vector.data)[0] = source_entry;
			auto child = make_uniq<Vector>(ListVector::GetEntry(source));
			auto list_buffer = make_shared_ptr<VectorListBuffer>(std::move(child), ListVector::GetListCapacity(source));
			list_buffer->SetSize(ListVector::GetListSize(source));
			vector.auxiliary = std::move(list_buffer);
		} else if (internal_type == PhysicalType::STRUCT) {
			auto &source_entries = StructVector::GetEntries(source);
			auto &child_types = StructType::GetChildTypes(vector.GetType());
			auto struct_buffer = make_shared_ptr<VectorStructBuffer>();
			auto &children = struct_buffer->GetChildren();
			for (idx_t i = 0; i < source_entries.size(); i++) {
				auto child = make_uniq<Vector>(child_types[i].second, nullptr);
				ConstantVector::Reference(*child, *source_entries[i], position, count);
				children.push_back(std::move(child));
			}
			vector.auxiliary = std::move(struct_buffer);
			vector.data = nullptr;
		} else {
			auto array_size = ArrayType::GetSize(source.GetType());
			auto child = make_uniq<Vector>(ArrayVector::GetEntry(source));
			SelectionVector child_sel(array_size);
			for (idx_t k = 0; k < array_size; k++) {
				child_sel.SetIndex(k, source_index * array_size + k);
			}
			child->Slice(child_sel, array_size);
			child->Flatten(array_size);
			vector.auxiliary = make_shared_ptr<VectorArrayBuffer>(std::move(child), array_size, 1);
			vector.data = nullptr;
		}
		vector.SetVectorType(VectorType::CONSTANT_VECTOR);
		vector.validity.Reset();
		return;
	}
	default:
		vector.Reference(Vector::GetValue(source, position));
		return;
	}
}

} // namespace vellum
