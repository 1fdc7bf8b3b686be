#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace vellum {

//! Deterministic test data for vectors of every physical type: values depend on the row and a
//! seed, every seventh row is NULL, strings vary between empty, inline and long, and lists
//! vary in length (empty ones included).
inline void FillTestVector(Vector &vector, idx_t count, idx_t seed) {
	auto internal_type = vector.GetType().InternalType();
	switch (internal_type) {
	case PhysicalType::VARCHAR: {
		auto strings = FlatVector::GetData<string_t>(vector);
		for (idx_t row = 0; row < count; row++) {
			auto length = (row * 7 + seed) % 41;
			std::string text;
			for (idx_t i = 0; i < length; i++) {
				text += static_cast<char>('a' + (row + i + seed) % 26);
			}
			strings[row] = StringVector::AddString(vector, text);
		}
		break;
	}
	case PhysicalType::LIST: {
		auto entries = FlatVector::GetData<list_entry_t>(vector);
		idx_t total = 0;
		for (idx_t row = 0; row < count; row++) {
			auto length = (row + seed) % 5;
			entries[row] = list_entry_t(total, length);
			total += length;
		}
		ListVector::Reserve(vector, total);
		FillTestVector(ListVector::GetEntry(vector), total, seed + 1);
		ListVector::SetListSize(vector, total);
		break;
	}
	case PhysicalType::STRUCT: {
		auto &children = StructVector::GetEntries(vector);
		for (idx_t i = 0; i < children.size(); i++) {
			FillTestVector(*children[i], count, seed + i + 1);
		}
		break;
	}
	case PhysicalType::ARRAY: {
		auto array_size = ArrayType::GetSize(vector.GetType());
		FillTestVector(ArrayVector::GetEntry(vector), count * array_size, seed + 1);
		break;
	}
	case PhysicalType::BOOL: {
		auto data = FlatVector::GetData<bool>(vector);
		for (idx_t row = 0; row < count; row++) {
			data[row] = (row + seed) % 3 == 0;
		}
		break;
	}
	default: {
		// any bit pattern is a value of the fixed-width types; FLOAT and DOUBLE get a few NaNs
		auto width = GetTypeIdSize(internal_type);
		auto data = FlatVector::GetData(vector);
		for (idx_t row = 0; row < count; row++) {
			for (idx_t byte = 0; byte < width; byte++) {
				data[row * width + byte] = static_cast<data_t>(row * 31 + byte * 7 + seed * 13 + (row >> 8));
			}
		}
		break;
	}
	}
	for (idx_t row = seed % 7; row < count; row += 7) {
		FlatVector::SetNull(vector, row, true);
	}
}

//! The hash of every row of the chunk: equal rows hash alike, and for this test data unequal
//! rows differ.
inline std::vector<hash_t> ChunkRowHashes(DataChunk &chunk) {
	auto count = chunk.RowCount();
	Vector hashes(LogicalType::HASH, count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
	chunk.Hash(hashes);
	hashes.Flatten(count);
	auto data = FlatVector::GetData<hash_t>(hashes);
	return std::vector<hash_t>(data, data + count);
}

} // namespace vellum
