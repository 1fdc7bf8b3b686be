#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/capi/capi_internal.hpp"

#include <cstring>

using namespace vellum;

namespace {

Vector *UnwrapVector(vellum_vector vector) {
	return reinterpret_cast<Vector *>(vector);
}

DataChunk *UnwrapChunk(vellum_data_chunk chunk) {
	return reinterpret_cast<DataChunk *>(chunk);
}

//! A column type a chunk cannot hold: INVALID or ANY at any depth.
bool HasUnusableType(const LogicalType &type) {
	if (type.id() == LogicalTypeId::INVALID || type.id() == LogicalTypeId::ANY) {
		return true;
	}
	switch (type.InternalType()) {
	case PhysicalType::LIST:
		return HasUnusableType(ListType::GetChildType(type));
	case PhysicalType::ARRAY:
		return HasUnusableType(ArrayType::GetChildType(type));
	case PhysicalType::STRUCT:
		for (auto &child : StructType::GetChildTypes(type)) {
			if (HasUnusableType(child.second)) {
				return true;
			}
		}
		return false;
	default:
		return false;
	}
}

bool IsListVector(Vector &vector) {
	return vector.GetType().InternalType() == PhysicalType::LIST;
}

} // namespace

extern "C" {

vellum_data_chunk vellum_create_data_chunk(vellum_logical_type *types, idx_t column_count) {
	if (!types) {
		return nullptr;
	}
	try {
		vector<LogicalType> column_types;
		for (idx_t i = 0; i < column_count; i++) {
			auto type = reinterpret_cast<LogicalType *>(types[i]);
			if (!type || HasUnusableType(*type)) {
				return nullptr;
			}
			column_types.push_back(*type);
		}
		auto chunk = make_uniq<DataChunk>();
		chunk->Initialize(Allocator::DefaultAllocator(), column_types, DEFAULT_VECTOR_CAPACITY);
		return reinterpret_cast<vellum_data_chunk>(chunk.release());
	} catch (...) {
		return nullptr;
	}
}

void vellum_destroy_data_chunk(vellum_data_chunk *chunk) {
	if (chunk && *chunk) {
		delete UnwrapChunk(*chunk);
		*chunk = nullptr;
	}
}

void vellum_data_chunk_reset(vellum_data_chunk chunk) {
	if (!chunk) {
		return;
	}
	try {
		UnwrapChunk(chunk)->Reset();
	} catch (...) {
	}
}

idx_t vellum_data_chunk_get_column_count(vellum_data_chunk chunk) {
	return chunk ? UnwrapChunk(chunk)->ColumnCount() : 0;
}

vellum_vector vellum_data_chunk_get_vector(vellum_data_chunk chunk, idx_t col_idx) {
	if (!chunk || col_idx >= UnwrapChunk(chunk)->ColumnCount()) {
		return nullptr;
	}
	return reinterpret_cast<vellum_vector>(&UnwrapChunk(chunk)->columns[col_idx]);
}

idx_t vellum_data_chunk_get_size(vellum_data_chunk chunk) {
	return chunk ? UnwrapChunk(chunk)->RowCount() : 0;
}

void vellum_data_chunk_set_size(vellum_data_chunk chunk, idx_t size) {
	// A row count past the capacity would let readers run off the column buffers.
	if (!chunk || size > UnwrapChunk(chunk)->GetCapacity()) {
		return;
	}
	UnwrapChunk(chunk)->SetRowCount(size);
}

idx_t vellum_vector_size(void) {
	return DEFAULT_VECTOR_CAPACITY;
}

vellum_vector vellum_create_vector(vellum_logical_type type, idx_t capacity) {
	if (!type) {
		return nullptr;
	}
	try {
		auto vector = new Vector(*reinterpret_cast<LogicalType *>(type), capacity);
		return reinterpret_cast<vellum_vector>(vector);
	} catch (...) {
		return nullptr;
	}
}

void vellum_destroy_vector(vellum_vector *vector) {
	if (vector && *vector) {
		delete UnwrapVector(*vector);
		*vector = nullptr;
	}
}

vellum_logical_type vellum_vector_get_column_type(vellum_vector vector) {
	if (!vector) {
		return nullptr;
	}
	try {
		return reinterpret_cast<vellum_logical_type>(new LogicalType(UnwrapVector(vector)->GetType()));
	} catch (...) {
		return nullptr;
	}
}

void *vellum_vector_get_data(vellum_vector vector) {
	return vector ? UnwrapVector(vector)->GetData() : nullptr;
}

uint64_t *vellum_vector_get_validity(vellum_vector vector) {
	if (!vector) {
		return nullptr;
	}
	auto &v = *UnwrapVector(vector);
	switch (v.GetVectorType()) {
	case VectorType::FLAT_VECTOR:
		return FlatVector::Validity(v).GetData();
	case VectorType::CONSTANT_VECTOR:
		return ConstantVector::Validity(v).GetData();
	default:
		return nullptr;
	}
}

void vellum_vector_ensure_validity_writable(vellum_vector vector) {
	if (!vector) {
		return;
	}
	auto &v = *UnwrapVector(vector);
	// A non-flat vector has no bitmap the caller could write row by row: nothing is done
	// rather than raising across the C boundary.
	if (v.GetVectorType() != VectorType::FLAT_VECTOR) {
		return;
	}
	try {
		auto &validity = FlatVector::Validity(v);
		if (!validity.GetData()) {
			validity.Initialize(validity.Capacity());
		}
	} catch (...) {
	}
}

void vellum_vector_assign_string_element_len(vellum_vector vector, idx_t index, const char *str, idx_t str_len) {
	if (!vector || !str) {
		return;
	}
	auto &v = *UnwrapVector(vector);
	if (v.GetType().InternalType() != PhysicalType::VARCHAR) {
		return;
	}
	try {
		auto data = reinterpret_cast<string_t *>(v.GetData());
		data[index] = StringVector::AddStringOrBlob(v, string_t(str, static_cast<uint32_t>(str_len)));
	} catch (...) {
	}
}

void vellum_vector_assign_string_element(vellum_vector vector, idx_t index, const char *str) {
	if (!str) {
		return;
	}
	vellum_vector_assign_string_element_len(vector, index, str, strlen(str));
}

vellum_vector vellum_list_vector_get_child(vellum_vector vector) {
	if (!vector || !IsListVector(*UnwrapVector(vector))) {
		return nullptr;
	}
	return reinterpret_cast<vellum_vector>(&ListVector::GetEntry(*UnwrapVector(vector)));
}

idx_t vellum_list_vector_get_size(vellum_vector vector) {
	if (!vector || !IsListVector(*UnwrapVector(vector))) {
		return 0;
	}
	return ListVector::GetListSize(*UnwrapVector(vector));
}

vellum_state vellum_list_vector_set_size(vellum_vector vector, idx_t size) {
	if (!vector || !IsListVector(*UnwrapVector(vector))) {
		return VellumError;
	}
	try {
		ListVector::SetListSize(*UnwrapVector(vector), size);
	} catch (...) {
		return VellumError;
	}
	return VellumSuccess;
}

vellum_state vellum_list_vector_reserve(vellum_vector vector, idx_t required_capacity) {
	if (!vector || !IsListVector(*UnwrapVector(vector))) {
		return VellumError;
	}
	try {
		ListVector::Reserve(*UnwrapVector(vector), required_capacity);
	} catch (...) {
		return VellumError;
	}
	return VellumSuccess;
}

vellum_vector vellum_struct_vector_get_child(vellum_vector vector, idx_t index) {
	if (!vector || UnwrapVector(vector)->GetType().InternalType() != PhysicalType::STRUCT) {
		return nullptr;
	}
	try {
		auto &entries = StructVector::GetEntries(*UnwrapVector(vector));
		if (index >= entries.size()) {
			return nullptr;
		}
		return reinterpret_cast<vellum_vector>(entries[index].get());
	} catch (...) {
		return nullptr;
	}
}

vellum_vector vellum_array_vector_get_child(vellum_vector vector) {
	if (!vector || UnwrapVector(vector)->GetType().InternalType() != PhysicalType::ARRAY) {
		return nullptr;
	}
	return reinterpret_cast<vellum_vector>(&ArrayVector::GetEntry(*UnwrapVector(vector)));
}

bool vellum_validity_row_is_valid(uint64_t *validity, idx_t row) {
	if (!validity) {
		return true;
	}
	return (validity[row / 64] >> (row % 64)) & 1;
}

void vellum_validity_set_row_invalid(uint64_t *validity, idx_t row) {
	if (!validity) {
		return;
	}
	validity[row / 64] &= ~(uint64_t(1) << (row % 64));
}

void vellum_validity_set_row_valid(uint64_t *validity, idx_t row) {
	if (!validity) {
		return;
	}
	validity[row / 64] |= uint64_t(1) << (row % 64);
}

void vellum_validity_set_row_validity(uint64_t *validity, idx_t row, bool valid) {
	if (valid) {
		vellum_validity_set_row_valid(validity, row);
	} else {
		vellum_validity_set_row_invalid(validity, row);
	}
}

vellum_selection_vector vellum_create_selection_vector(idx_t size) {
	try {
		return reinterpret_cast<vellum_selection_vector>(new SelectionVector(size));
	} catch (...) {
		return nullptr;
	}
}

void vellum_destroy_selection_vector(vellum_selection_vector sel) {
	delete reinterpret_cast<SelectionVector *>(sel);
}

uint32_t *vellum_selection_vector_get_data_ptr(vellum_selection_vector sel) {
	if (!sel) {
		return nullptr;
	}
	return reinterpret_cast<SelectionVector *>(sel)->GetData();
}

void vellum_slice_vector(vellum_vector vector, vellum_selection_vector sel, idx_t len) {
	if (!vector || !sel) {
		return;
	}
	try {
		UnwrapVector(vector)->Slice(*reinterpret_cast<SelectionVector *>(sel), len);
	} catch (...) {
	}
}

} // extern "C"
