#include "vellum/common/types/column/column_data_copy.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"

namespace vellum {

namespace {

//! Lists: the child elements first (once for a shared range, else in row order), then the
//! entries, whose offsets count from the start of the chain's child chain in this chunk.
void ColumnDataCopyList(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                        idx_t offset, idx_t copy_count) {
	auto &segment = meta_data.segment;
	auto &child_vector = ListVector::GetEntry(source);
	if (!meta_data.GetVectorMetaData().child_index.IsValid()) {
		auto first_child = segment.AllocateVector(child_vector.GetType(), meta_data.chunk_meta, meta_data.append_state);
		auto child_index = segment.AddChildIndex(first_child);
		meta_data.GetVectorMetaData().child_index = child_index;
	}
	auto first_child = segment.GetChildIndex(meta_data.GetVectorMetaData().child_index);
	idx_t existing_children = 0;
	for (auto piece = first_child; piece.IsValid(); piece = segment.GetVectorData(piece).next_data) {
		existing_children += segment.GetVectorData(piece).count;
	}

	auto info = ListVector::GetConsecutiveChildListInfo(source, offset, copy_count);
	auto &child_function = meta_data.copy_function.child_functions[0];
	ColumnDataMetaData child_meta_data(child_function, meta_data, first_child);
	auto child_count = info.child_list_info.length;
	if (info.needs_slicing) {
		SelectionVector child_sel(child_count);
		ListVector::GetConsecutiveChildSelVector(source, child_sel, offset, copy_count);
		Vector sliced_child(child_vector, child_sel, child_count);
		sliced_child.Flatten(child_count);
		UnifiedVectorFormat child_data;
		sliced_child.ToUnifiedFormat(child_count, child_data);
		child_function.function(child_meta_data, child_data, sliced_child, 0, child_count);
	} else {
		auto child_offset = info.child_list_info.offset;
		UnifiedVectorFormat child_data;
		child_vector.ToUnifiedFormat(child_offset + child_count, child_data);
		child_function.function(child_meta_data, child_data, child_vector, child_offset, child_count);
	}

	meta_data.list_child_count = existing_children;
	if (info.is_constant) {
		TemplatedColumnDataCopy<ConstListValueCopy>(meta_data, source_data, source, offset, copy_count);
	} else {
		TemplatedColumnDataCopy<ListValueCopy>(meta_data, source_data, source, offset, copy_count);
	}
}

//! Structs: the struct's own validity, then every field over the same rows (the fields of a
//! NULL struct row are copied as they are).
void ColumnDataCopyStruct(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                          idx_t offset, idx_t copy_count) {
	auto &segment = meta_data.segment;
	TemplatedColumnDataCopy<StructValueCopy>(meta_data, source_data, source, offset, copy_count);

	auto &child_vectors = StructVector::GetEntries(source);
	for (idx_t child_idx = 0; child_idx < child_vectors.size(); child_idx++) {
		auto &child_function = meta_data.copy_function.child_functions[child_idx];
		auto child_index = segment.GetChildIndex(meta_data.GetVectorMetaData().child_index, child_idx);
		ColumnDataMetaData child_meta_data(child_function, meta_data, child_index);
		auto &child_vector = *child_vectors[child_idx];
		UnifiedVectorFormat child_data;
		child_vector.ToUnifiedFormat(offset + copy_count, child_data);
		child_function.function(child_meta_data, child_data, child_vector, offset, copy_count);
	}
}

//! Arrays: the array's own validity, then the elements; the elements of a NULL array are
//! stored as NULL, and a constant array stores its elements once per row.
void ColumnDataCopyArray(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                         idx_t offset, idx_t copy_count) {
	auto &segment = meta_data.segment;
	TemplatedColumnDataCopy<StructValueCopy>(meta_data, source_data, source, offset, copy_count);

	auto &child_vector = ArrayVector::GetEntry(source);
	auto array_size = ArrayType::GetSize(source.GetType());
	if (!meta_data.GetVectorMetaData().child_index.IsValid()) {
		auto first_child = segment.AllocateVector(child_vector.GetType(), meta_data.chunk_meta, meta_data.append_state);
		auto child_index = segment.AddChildIndex(first_child);
		meta_data.GetVectorMetaData().child_index = child_index;
	}
	auto first_child = segment.GetChildIndex(meta_data.GetVectorMetaData().child_index);
	for (auto piece = first_child; piece.IsValid(); piece = segment.GetVectorData(piece).next_data) {
		// walked only so that a broken chain fails here
	}

	auto &child_function = meta_data.copy_function.child_functions[0];
	ColumnDataMetaData child_meta_data(child_function, meta_data, first_child);
	bool is_constant = source.GetVectorType() == VectorType::CONSTANT_VECTOR;
	idx_t child_rows = is_constant ? array_size : (offset + copy_count) * array_size;
	UnifiedVectorFormat child_data;
	child_vector.ToUnifiedFormat(child_rows, child_data);
	if (!source_data.validity.AllValid()) {
		if (child_data.validity.AllValid()) {
			// a bitmap of our own that covers every element marked below
			child_data.validity.Initialize(child_rows > child_data.validity.Capacity() ? child_rows
			                                                                           : child_data.validity.Capacity());
		}
		for (idx_t i = 0; i < copy_count; i++) {
			auto source_index = source_data.sel->GetIndex(offset + i);
			if (source_data.validity.RowIsValid(source_index)) {
				continue;
			}
			for (idx_t element = 0; element < array_size; element++) {
				child_data.validity.SetInvalid(source_index * array_size + element);
			}
		}
	}
	if (is_constant) {
		for (idx_t i = 0; i < copy_count; i++) {
			child_function.function(child_meta_data, child_data, child_vector, 0, array_size);
		}
	} else {
		child_function.function(child_meta_data, child_data, child_vector, offset * array_size,
		                        copy_count * array_size);
	}
}

} // namespace

ColumnDataCopyFunction ColumnDataCollection::GetCopyFunction(const LogicalType &type) {
	ColumnDataCopyFunction result;
	auto internal_type = type.InternalType();
	switch (internal_type) {
	case PhysicalType::BOOL:
		result.function = ColumnDataCopy<bool>;
		break;
	case PhysicalType::INT8:
		result.function = ColumnDataCopy<int8_t>;
		break;
	case PhysicalType::INT16:
		result.function = ColumnDataCopy<int16_t>;
		break;
	case PhysicalType::INT32:
		result.function = ColumnDataCopy<int32_t>;
		break;
	case PhysicalType::INT64:
		result.function = ColumnDataCopy<int64_t>;
		break;
	case PhysicalType::INT128:
		result.function = ColumnDataCopy<hugeint_t>;
		break;
	case PhysicalType::UINT8:
		result.function = ColumnDataCopy<uint8_t>;
		break;
	case PhysicalType::UINT16:
		result.function = ColumnDataCopy<uint16_t>;
		break;
	case PhysicalType::UINT32:
		result.function = ColumnDataCopy<uint32_t>;
		break;
	case PhysicalType::UINT64:
		result.function = ColumnDataCopy<uint64_t>;
		break;
	case PhysicalType::UINT128:
		result.function = ColumnDataCopy<uhugeint_t>;
		break;
	case PhysicalType::FLOAT:
		result.function = ColumnDataCopy<float>;
		break;
	case PhysicalType::DOUBLE:
		result.function = ColumnDataCopy<double>;
		break;
	case PhysicalType::INTERVAL:
		result.function = ColumnDataCopy<interval_t>;
		break;
	case PhysicalType::VARCHAR:
		result.function = ColumnDataCopyStrings;
		break;
	case PhysicalType::LIST:
		result.function = ColumnDataCopyList;
		result.child_functions.push_back(GetCopyFunction(ListType::GetChildType(type)));
		break;
	case PhysicalType::STRUCT:
		result.function = ColumnDataCopyStruct;
		for (auto &child_type : StructType::GetChildTypes(type)) {
			result.child_functions.push_back(GetCopyFunction(child_type.second));
		}
		break;
	case PhysicalType::ARRAY:
		result.function = ColumnDataCopyArray;
		result.child_functions.push_back(GetCopyFunction(ArrayType::GetChildType(type)));
		break;
	default:
		throw InternalException("Unsupported type %s for ColumnDataCollection::GetCopyFunction", internal_type);
	}
	return result;
}

} // namespace vellum
