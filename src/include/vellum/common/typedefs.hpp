#pragma once

#include <cstddef>
#include <cstdint>

namespace vellum {

//! The engine's size, offset and index type.
using idx_t = uint64_t;
//! A row index inside a selection vector; 32 bits keep a 2048-row selection at 8 KiB.
using sel_t = uint32_t;
//! A row identifier of a table.
using row_t = int64_t;
//! A column position inside a table.
using column_t = uint64_t;
//! A 64-bit hash value.
using hash_t = uint64_t;
//! Identifier and start time of transactions.
using transaction_t = uint64_t;

//! Raw bytes.
using data_t = uint8_t;
using data_ptr_t = data_t *;
using const_data_ptr_t = const data_t *;

//! Casts between byte pointers and typed pointers, spelled out so that every
//! reinterpretation of memory is easy to find.
template <class SRC>
inline data_ptr_t data_ptr_cast(SRC *src) {
	return reinterpret_cast<data_ptr_t>(src);
}

template <class SRC>
inline const_data_ptr_t const_data_ptr_cast(const SRC *src) {
	return reinterpret_cast<const_data_ptr_t>(src);
}

template <class SRC>
inline char *char_ptr_cast(SRC *src) {
	return reinterpret_cast<char *>(src);
}

template <class SRC>
inline const char *const_char_ptr_cast(const SRC *src) {
	return reinterpret_cast<const char *>(src);
}

template <class DEST, class SRC>
inline DEST *reinterpret_data_cast(SRC *src) {
	return reinterpret_cast<DEST *>(src);
}

} // namespace vellum
