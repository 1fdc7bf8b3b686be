#pragma once

#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/vector.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

//! Below this many records a comparison sort beats setting up the radix histograms.
static constexpr idx_t SORT_KEY_RADIX_THRESHOLD = 256;

//! Stable LSD radix sort of fixed-form records over their key bytes: one histogram pass over
//! every key byte at once, then one scatter pass per byte position that is not the same in
//! every record (padding and NULL markers of NULL-free columns cost nothing). Uses a scratch
//! array of count records.
template <SortKeyType TYPE>
void RadixSortKeys(SortKey<TYPE> *records, idx_t count) {
	using TRAITS = SortKeyTraits<TYPE>;
	static_assert(!TRAITS::VARIABLE, "variable records sort by comparison");
	constexpr idx_t KEY_BYTES = TRAITS::KEY_WORDS * 8;
	vector<idx_t> counts(KEY_BYTES * 256, 0);
	for (idx_t i = 0; i < count; i++) {
		for (idx_t w = 0; w < TRAITS::KEY_WORDS; w++) {
			auto word = records[i].words[w];
			auto base = counts.data() + w * 8 * 256;
			for (idx_t b = 0; b < 8; b++) {
				base[b * 256 + ((word >> (b * 8)) & 0xFF)]++;
			}
		}
	}
	vector<SortKey<TYPE>> scratch(count);
	auto source = records;
	auto target = scratch.data();
	// least significant position first: the last key word, its lowest byte
	for (idx_t w = TRAITS::KEY_WORDS; w-- > 0;) {
		for (idx_t b = 0; b < 8; b++) {
			auto histogram = counts.data() + (w * 8 + b) * 256;
			bool constant = false;
			for (idx_t v = 0; v < 256; v++) {
				if (histogram[v] != 0) {
					constant = histogram[v] == count;
					break;
				}
			}
			if (constant) {
				continue;
			}
			idx_t offset = 0;
			for (idx_t v = 0; v < 256; v++) {
				auto bucket = histogram[v];
				histogram[v] = offset;
				offset += bucket;
			}
			const auto shift = b * 8;
			for (idx_t i = 0; i < count; i++) {
				auto &record = source[i];
				target[histogram[(record.words[w] >> shift) & 0xFF]++] = record;
			}
			std::swap(source, target);
		}
	}
	if (source != records) {
		memcpy(static_cast<void *>(records), source, count * sizeof(SortKey<TYPE>));
	}
}

//! Sorts an array of records of any form in key order.
template <SortKeyType TYPE>
void SortKeys(SortKey<TYPE> *records, idx_t count) {
	if constexpr (!SortKeyTraits<TYPE>::VARIABLE) {
		if (count >= SORT_KEY_RADIX_THRESHOLD) {
			RadixSortKeys<TYPE>(records, count);
			return;
		}
	}
	std::sort(records, records + count);
}

} // namespace vellum
