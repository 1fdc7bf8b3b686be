#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

// Writing a Value into one row of a vector, and turning a Value into a CONSTANT vector.

namespace vellum {

namespace {

template <class T>
void WriteData(Vector &vector, idx_t index, const Value &value) {
	reinterpret_cast<T *>(vector.GetData())[index] = value.GetValueUnsafe<T>();
}

//! Whether NULLs of the type must reach nested children: a STRUCT or ARRAY anywhere in it.
bool IsStructOrArrayRecursive(const LogicalType &type) {
	return TypeVisitor::Contains(type, [](const LogicalType &candidate) {
		auto physical_type = candidate.InternalType();
		return physical_type == PhysicalType::STRUCT || physical_type == PhysicalType::ARRAY;
	});
}

void WriteList(Vector &vector, idx_t index, const Value &value) {
	auto offset = ListVector::GetListSize(vector);
	list_entry_t entry(offset, 0);
	if (value.IsNull()) {
		// one NULL element, through which the NULL reaches nested structs and arrays
		ListVector::PushBack(vector, Value());
		entry.length = 1;
	} else {
		auto &children = ListValue::GetChildren(value);
		for (auto &child : children) {
			ListVector::PushBack(vector, child);
		}
		entry.length = children.size();
	}
	reinterpret_cast<list_entry_t *>(vector.GetData())[index] = entry;
}

void WriteStruct(Vector &vector, idx_t index, const Value &value) {
	auto &entries = StructVector::GetEntries(vector);
	if (value.IsNull()) {
		for (auto &entry : entries) {
			entry->SetValue(index, Value());
		}
		return;
	}
	auto &children = StructValue::GetChildren(value);
	for (idx_t i = 0; i < entries.size(); i++) {
		entries[i]->SetValue(index, children[i]);
	}
}

void WriteArray(Vector &vector, idx_t index, const Value &value) {
	auto array_size = ArrayType::GetSize(vector.GetType());
	auto &child = ArrayVector::GetEntry(vector);
	for (idx_t k = 0; k < array_size; k++) {
		if (value.IsNull()) {
			child.SetValue(index * array_size + k, Value());
		} else {
			child.SetValue(index * array_size + k, ArrayValue::GetChildren(value)[k]);
		}
	}
}

} // namespace

void Vector::SetValue(idx_t index, const Value &value) {
	if (GetVectorType() == VectorType::DICTIONARY_VECTOR) {
		// the write lands in the dictionary's shared child row
		auto child_index = DictionaryVector::SelVector(*this).GetIndex(index);
		DictionaryVector::Child(*this).SetValue(child_index, value);
		return;
	}
	if (!value.IsNull() && value.type() != GetType()) {
		SetValue(index, value.DefaultCastAs(GetType()));
		return;
	}
	if (value.IsNull()) {
		validity.SetInvalid(index);
		if (!IsStructOrArrayRecursive(GetType())) {
			return;
		}
	} else {
		validity.SetValid(index);
	}

	switch (GetType().InternalType()) {
	case PhysicalType::BOOL:
		WriteData<bool>(*this, index, value);
		break;
	case PhysicalType::INT8:
		WriteData<int8_t>(*this, index, value);
		break;
	case PhysicalType::UINT8:
		WriteData<uint8_t>(*this, index, value);
		break;
	case PhysicalType::INT16:
		WriteData<int16_t>(*this, index, value);
		break;
	case PhysicalType::UINT16:
		WriteData<uint16_t>(*this, index, value);
		break;
	case PhysicalType::INT32:
		WriteData<int32_t>(*this, index, value);
		break;
	case PhysicalType::UINT32:
		WriteData<uint32_t>(*this, index, value);
		break;
	case PhysicalType::INT64:
		WriteData<int64_t>(*this, index, value);
		break;
	case PhysicalType::UINT64:
		WriteData<uint64_t>(*this, index, value);
		break;
	case PhysicalType::FLOAT:
		WriteData<float>(*this, index, value);
		break;
	case PhysicalType::DOUBLE:
		WriteData<double>(*this, index, value);
		break;
	case PhysicalType::INTERVAL:
		WriteData<interval_t>(*this, index, value);
		break;
	case PhysicalType::INT128:
		WriteData<hugeint_t>(*this, index, value);
		break;
	case PhysicalType::UINT128:
		WriteData<uhugeint_t>(*this, index, value);
		break;
	case PhysicalType::VARCHAR: {
		auto &bytes = StringValue::Get(value);
		reinterpret_cast<string_t *>(data)[index] = StringVector::AddStringOrBlob(*this, bytes.data(), bytes.size());
		break;
	}
	case PhysicalType::LIST:
		WriteList(*this, index, value);
		break;
	case PhysicalType::STRUCT:
		WriteStruct(*this, index, value);
		break;
	case PhysicalType::ARRAY:
		WriteArray(*this, index, value);
		break;
	default:
		throw InternalException("Unimplemented type for Vector::SetValue");
	}
}

Vector::Vector(const Value &value) : vector_type(VectorType::CONSTANT_VECTOR), type(value.type()), data(nullptr) {
	Reference(value);
}

void Vector::Reference(const Value &value) {
	if (value.type().id() != GetType().id()) {
		// a value of another kind cannot stand for this vector's rows
		throw InternalException("Vector::Reference used on vector of different type (source %s referenced %s)",
		                        GetType(), value.type());
	}
	// Storage is laid out for the vector's own type: a value of the same id may differ in its
	// parameters (a narrower DECIMAL, other field types) and is cast by SetValue, which
	// writes in the vector's width.
	auto &own_type = GetType();
	vector_type = VectorType::CONSTANT_VECTOR;
	buffer = VectorBuffer::CreateConstantVector(own_type);
	// A fresh mask and no hash cache: the old ones may be shared with other vectors, and
	// the NULL written below must not reach them.
	validity.Reset();
	cached_hashes.reset();
	switch (own_type.InternalType()) {
	case PhysicalType::STRUCT: {
		auto struct_buffer = make_shared_ptr<VectorStructBuffer>();
		auto &child_types = StructType::GetChildTypes(own_type);
		auto &child_vectors = struct_buffer->GetChildren();
		for (idx_t i = 0; i < child_types.size(); i++) {
			auto &child_type = child_types[i].second;
			Value child_value(child_type);
			if (!value.IsNull()) {
				auto &field_value = StructValue::GetChildren(value)[i];
				if (!field_value.IsNull()) {
					// fields are cast like the rows SetValue writes
					child_value =
					    field_value.type() == child_type ? field_value : field_value.DefaultCastAs(child_type);
				}
			}
			auto child_vector = make_uniq<Vector>(child_type, nullptr);
			child_vector->Reference(child_value);
			child_vectors.push_back(std::move(child_vector));
		}
		auxiliary = std::move(struct_buffer);
		data = nullptr;
		// a non-NULL struct is complete through its children
		if (value.IsNull()) {
			SetValue(0, value);
		}
		break;
	}
	case PhysicalType::LIST:
		auxiliary = make_shared_ptr<VectorListBuffer>(own_type);
		data = buffer->GetData();
		SetValue(0, value);
		break;
	case PhysicalType::ARRAY:
		auxiliary = make_shared_ptr<VectorArrayBuffer>(own_type);
		data = nullptr;
		SetValue(0, value);
		break;
	default:
		auxiliary.reset();
		data = buffer->GetData();
		SetValue(0, value);
		break;
	}
}

} // namespace vellum
