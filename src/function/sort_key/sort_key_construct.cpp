#include "vellum/common/exception.hpp"
#include "vellum/function/sort_key/sort_key_encoder_records.hpp"
#include "vellum/function/sort_key/sort_key_operators.hpp"

// The construction pass of the sort-key encoder: each record writes its rows' encodings at
// the current offset of their keys. The per-type loops are instantiated for every
// combination of target row, NULL mask and inversion, so the inner loops carry no test that
// is fixed for the whole vector.

namespace vellum {

using sort_key::SortKeyBlobOperator;
using sort_key::SortKeyConstantOperator;
using sort_key::SortKeyVarcharOperator;

namespace {

constexpr data_t LIST_END = 0x00;
constexpr data_t LIST_END_INVERTED = 0xFF;

template <class OP, bool HAS_TARGET, bool ALL_VALID, bool INVERT>
void TemplatedConstructSortKeyLoop(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	auto values = UnifiedVectorFormat::GetData<typename OP::TYPE>(data.format);
	auto &sel = *data.format.sel;
	auto &validity = data.format.validity;
	auto offsets = info.offsets;
	auto result_data = info.result_data;
	const data_t null_marker = data.null_marker;
	const data_t valid_marker = data.valid_marker;
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		const idx_t target = HAS_TARGET ? chunk.target_row : row;
		const idx_t index = sel.GetIndex(row);
		auto &offset = offsets[target];
		auto key = result_data[target] + offset;
		if (!ALL_VALID && !validity.RowIsValid(index)) {
			key[0] = null_marker;
			offset++;
			continue;
		}
		key[0] = valid_marker;
		offset += 1 + OP::template Encode<INVERT>(key + 1, values[index]);
	}
}

template <class OP, bool HAS_TARGET>
void TemplatedConstructSortKeyValidity(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	const bool all_valid = data.format.validity.AllValid();
	if (info.invert_bytes) {
		if (all_valid) {
			TemplatedConstructSortKeyLoop<OP, HAS_TARGET, true, true>(data, chunk, info);
		} else {
			TemplatedConstructSortKeyLoop<OP, HAS_TARGET, false, true>(data, chunk, info);
		}
	} else {
		if (all_valid) {
			TemplatedConstructSortKeyLoop<OP, HAS_TARGET, true, false>(data, chunk, info);
		} else {
			TemplatedConstructSortKeyLoop<OP, HAS_TARGET, false, false>(data, chunk, info);
		}
	}
}

template <class OP>
void TemplatedConstructSortKey(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	if (chunk.has_target_row) {
		TemplatedConstructSortKeyValidity<OP, true>(data, chunk, info);
	} else {
		TemplatedConstructSortKeyValidity<OP, false>(data, chunk, info);
	}
}

//! Writes the marker of one row; true when the row is valid.
inline bool WriteMarker(SortKeyVectorData &data, idx_t index, idx_t target, SortKeyConstructInfo &info) {
	const bool valid = data.format.validity.RowIsValid(index);
	info.result_data[target][info.offsets[target]++] = valid ? data.valid_marker : data.null_marker;
	return valid;
}

inline void WriteListEnd(idx_t target, SortKeyConstructInfo &info) {
	info.result_data[target][info.offsets[target]++] = info.invert_bytes ? LIST_END_INVERTED : LIST_END;
}

void ConstructListSortKey(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(data.format);
	auto &sel = *data.format.sel;
	auto &child = *data.children[0];
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		const idx_t index = sel.GetIndex(row);
		const idx_t target = chunk.GetResultIndex(row);
		if (!WriteMarker(data, index, target, info)) {
			continue;
		}
		auto &entry = entries[index];
		if (entry.length > 0) {
			ConstructSortKeyRecursive(child, SortKeyChunk(entry.offset, entry.offset + entry.length, target), info);
		}
		WriteListEnd(target, info);
	}
}

void ConstructArraySortKey(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	auto array_size = ArrayType::GetSize(data.input->GetType());
	auto &sel = *data.format.sel;
	auto &child = *data.children[0];
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		const idx_t index = sel.GetIndex(row);
		const idx_t target = chunk.GetResultIndex(row);
		// the elements follow whatever the marker says, as the lengths pass counted them
		WriteMarker(data, index, target, info);
		if (array_size > 0) {
			ConstructSortKeyRecursive(child, SortKeyChunk(index * array_size, (index + 1) * array_size, target), info);
		}
		WriteListEnd(target, info);
	}
}

void ConstructStructSortKey(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	auto &sel = *data.format.sel;
	if (chunk.has_target_row) {
		// all rows write into one key: the fields of each row must follow its own marker
		for (idx_t row = chunk.begin; row < chunk.end; row++) {
			WriteMarker(data, sel.GetIndex(row), chunk.target_row, info);
			for (auto &field : data.children) {
				ConstructSortKeyRecursive(*field, SortKeyChunk(row, row + 1, chunk.target_row), info);
			}
		}
		return;
	}
	// every row has a key (and an offset) of its own, so the fields can go column by column
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		WriteMarker(data, sel.GetIndex(row), row, info);
	}
	for (auto &field : data.children) {
		ConstructSortKeyRecursive(*field, chunk, info);
	}
}

} // namespace

void ConstructSortKeyRecursive(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info) {
	switch (data.physical_type) {
	case PhysicalType::BOOL:
		TemplatedConstructSortKey<SortKeyConstantOperator<bool>>(data, chunk, info);
		break;
	case PhysicalType::UINT8:
		TemplatedConstructSortKey<SortKeyConstantOperator<uint8_t>>(data, chunk, info);
		break;
	case PhysicalType::INT8:
		TemplatedConstructSortKey<SortKeyConstantOperator<int8_t>>(data, chunk, info);
		break;
	case PhysicalType::UINT16:
		TemplatedConstructSortKey<SortKeyConstantOperator<uint16_t>>(data, chunk, info);
		break;
	case PhysicalType::INT16:
		TemplatedConstructSortKey<SortKeyConstantOperator<int16_t>>(data, chunk, info);
		break;
	case PhysicalType::UINT32:
		TemplatedConstructSortKey<SortKeyConstantOperator<uint32_t>>(data, chunk, info);
		break;
	case PhysicalType::INT32:
		TemplatedConstructSortKey<SortKeyConstantOperator<int32_t>>(data, chunk, info);
		break;
	case PhysicalType::UINT64:
		TemplatedConstructSortKey<SortKeyConstantOperator<uint64_t>>(data, chunk, info);
		break;
	case PhysicalType::INT64:
		TemplatedConstructSortKey<SortKeyConstantOperator<int64_t>>(data, chunk, info);
		break;
	case PhysicalType::FLOAT:
		TemplatedConstructSortKey<SortKeyConstantOperator<float>>(data, chunk, info);
		break;
	case PhysicalType::DOUBLE:
		TemplatedConstructSortKey<SortKeyConstantOperator<double>>(data, chunk, info);
		break;
	case PhysicalType::INTERVAL:
		TemplatedConstructSortKey<SortKeyConstantOperator<interval_t>>(data, chunk, info);
		break;
	case PhysicalType::UINT128:
		TemplatedConstructSortKey<SortKeyConstantOperator<uhugeint_t>>(data, chunk, info);
		break;
	case PhysicalType::INT128:
		TemplatedConstructSortKey<SortKeyConstantOperator<hugeint_t>>(data, chunk, info);
		break;
	case PhysicalType::VARCHAR:
		if (data.input->GetType().id() == LogicalTypeId::VARCHAR) {
			TemplatedConstructSortKey<SortKeyVarcharOperator>(data, chunk, info);
		} else {
			TemplatedConstructSortKey<SortKeyBlobOperator>(data, chunk, info);
		}
		break;
	case PhysicalType::LIST:
		ConstructListSortKey(data, chunk, info);
		break;
	case PhysicalType::ARRAY:
		ConstructArraySortKey(data, chunk, info);
		break;
	case PhysicalType::STRUCT:
		ConstructStructSortKey(data, chunk, info);
		break;
	default:
		throw NotImplementedException("Unsupported type %s in ConstructSortKey", data.input->GetType());
	}
}

} // namespace vellum
