#pragma once

#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/vector.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

//! Below this many records a comparison sort beats another radix pass.
static constexpr idx_t SORT_KEY_RADIX_THRESHOLD = 64;

//! The key byte at position byte (0 = first) of a record.
template <SortKeyType TYPE>
inline uint8_t SortKeyByte(const SortKey<TYPE> &record, idx_t byte) {
	return static_cast<uint8_t>(record.words[byte / 8] >> ((7 - byte % 8) * 8));
}

//! In-place MSD radix sort over the inline key bytes from position byte on: one histogram per
//! byte position, positions where every record holds the same byte cost one counting pass and
//! no move, records are permuted into their buckets by following cycles (no scratch memory),
//! and each bucket goes on with the next byte. Buckets below the threshold, and ties over all
//! inline bytes (which variable records settle through their heap keys), are sorted by
//! comparison. Not stable.
template <SortKeyType TYPE>
void RadixSortKeys(SortKey<TYPE> *records, idx_t count, idx_t byte = 0) {
	constexpr idx_t KEY_BYTES = SortKeyTraits<TYPE>::KEY_WORDS * 8;
	while (true) {
		if (count < SORT_KEY_RADIX_THRESHOLD || byte >= KEY_BYTES) {
			std::sort(records, records + count);
			return;
		}
		idx_t counts[256] = {0};
		for (idx_t i = 0; i < count; i++) {
			counts[SortKeyByte<TYPE>(records[i], byte)]++;
		}
		if (counts[SortKeyByte<TYPE>(records[0], byte)] == count) {
			byte++;
			continue;
		}
		idx_t next[256];
		idx_t ends[256];
		idx_t offset = 0;
		for (idx_t v = 0; v < 256; v++) {
			next[v] = offset;
			offset += counts[v];
			ends[v] = offset;
		}
		for (idx_t v = 0; v < 256; v++) {
			while (next[v] < ends[v]) {
				auto record = records[next[v]];
				auto digit = SortKeyByte<TYPE>(record, byte);
				while (digit != v) {
					std::swap(record, records[next[digit]++]);
					digit = SortKeyByte<TYPE>(record, byte);
				}
				records[next[v]++] = record;
			}
		}
		idx_t start = 0;
		for (idx_t v = 0; v < 256; v++) {
			if (counts[v] > 1) {
				RadixSortKeys<TYPE>(records + start, counts[v], byte + 1);
			}
			start += counts[v];
		}
		return;
	}
}

//! Sorts an array of records of any form in key order.
template <SortKeyType TYPE>
void SortKeys(SortKey<TYPE> *records, idx_t count) {
	RadixSortKeys<TYPE>(records, count);
}

} // namespace vellum
