#include "vellum/common/fast_mem.hpp"

#include <utility>

namespace vellum {

namespace {

// Every move below has a constant width, so each memcpy compiles to one unaligned load and
// store of that width; no loop or branch remains in an instance.

template <idx_t WIDTH>
inline void MoveBytes(data_ptr_t dest, const_data_ptr_t src, idx_t offset) {
	memcpy(dest + offset, src + offset, WIDTH);
}

template <idx_t... BLOCK>
inline void MoveBlocks(data_ptr_t dest, const_data_ptr_t src, std::index_sequence<BLOCK...>) {
	// copies shorter than 16 bytes have no whole block
	(void)dest;
	(void)src;
	(MoveBytes<16>(dest, src, BLOCK * 16), ...);
}

//! The bytes after the last whole 16-byte block: one 16-byte move ending at the last byte
//! (overlapping bytes already copied) when the copy is at least 16 bytes long, otherwise two
//! overlapping moves of the widest power of two that fits (7 bytes: 4 at 0 and 4 at 3).
template <idx_t SIZE>
inline void MoveTail(data_ptr_t dest, const_data_ptr_t src) {
	constexpr idx_t REMAINDER = SIZE % 16;
	if constexpr (REMAINDER == 0) {
		return;
	} else if constexpr (SIZE >= 16) {
		MoveBytes<16>(dest, src, SIZE - 16);
	} else if constexpr (REMAINDER >= 8) {
		MoveBytes<8>(dest, src, 0);
		MoveBytes<8>(dest, src, SIZE - 8);
	} else if constexpr (REMAINDER >= 4) {
		MoveBytes<4>(dest, src, 0);
		MoveBytes<4>(dest, src, SIZE - 4);
	} else if constexpr (REMAINDER >= 2) {
		MoveBytes<2>(dest, src, 0);
		MoveBytes<2>(dest, src, SIZE - 2);
	} else {
		MoveBytes<1>(dest, src, 0);
	}
}

template <idx_t SIZE>
void MemcpyFixed(void *dest_p, const void *src_p) {
	auto dest = static_cast<data_ptr_t>(dest_p);
	auto src = static_cast<const_data_ptr_t>(src_p);
	MoveBlocks(dest, src, std::make_index_sequence<SIZE / 16>());
	MoveTail<SIZE>(dest, src);
}

//! A fill is a copy from a 16-byte pattern of the value: the same moves, reading the pattern.
template <idx_t WIDTH>
inline void FillBytes(data_ptr_t dest, const data_t *pattern, idx_t offset) {
	memcpy(dest + offset, pattern, WIDTH);
}

template <idx_t... BLOCK>
inline void FillBlocks(data_ptr_t dest, const data_t *pattern, std::index_sequence<BLOCK...>) {
	(void)dest;
	(void)pattern;
	(FillBytes<16>(dest, pattern, BLOCK * 16), ...);
}

template <idx_t SIZE>
inline void FillTail(data_ptr_t dest, const data_t *pattern) {
	constexpr idx_t REMAINDER = SIZE % 16;
	if constexpr (REMAINDER == 0) {
		return;
	} else if constexpr (SIZE >= 16) {
		FillBytes<16>(dest, pattern, SIZE - 16);
	} else if constexpr (REMAINDER >= 8) {
		FillBytes<8>(dest, pattern, 0);
		FillBytes<8>(dest, pattern, SIZE - 8);
	} else if constexpr (REMAINDER >= 4) {
		FillBytes<4>(dest, pattern, 0);
		FillBytes<4>(dest, pattern, SIZE - 4);
	} else if constexpr (REMAINDER >= 2) {
		FillBytes<2>(dest, pattern, 0);
		FillBytes<2>(dest, pattern, SIZE - 2);
	} else {
		FillBytes<1>(dest, pattern, 0);
	}
}

template <idx_t SIZE>
void MemsetFixed(void *dest_p, unsigned char value) {
	if constexpr (SIZE > 0) {
		auto dest = static_cast<data_ptr_t>(dest_p);
		data_t pattern[16];
		memset(pattern, value, sizeof(pattern));
		FillBlocks(dest, pattern, std::make_index_sequence<SIZE / 16>());
		FillTail<SIZE>(dest, pattern);
	}
}

template <idx_t... SIZE>
constexpr std::array<fast_memcpy_function_t, sizeof...(SIZE)> MakeMemcpyTable(std::index_sequence<SIZE...>) {
	return {{&MemcpyFixed<SIZE>...}};
}

template <idx_t... SIZE>
constexpr std::array<fast_memset_function_t, sizeof...(SIZE)> MakeMemsetTable(std::index_sequence<SIZE...>) {
	return {{&MemsetFixed<SIZE>...}};
}

} // namespace

const std::array<fast_memcpy_function_t, FAST_MEM_MAX_SPECIALISED_SIZE + 1> FAST_MEMCPY_TABLE =
    MakeMemcpyTable(std::make_index_sequence<FAST_MEM_MAX_SPECIALISED_SIZE + 1>());
const std::array<fast_memset_function_t, FAST_MEM_MAX_SPECIALISED_SIZE + 1> FAST_MEMSET_TABLE =
    MakeMemsetTable(std::make_index_sequence<FAST_MEM_MAX_SPECIALISED_SIZE + 1>());

} // namespace vellum
