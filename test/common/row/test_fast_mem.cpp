#include "vellum/common/fast_mem.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

namespace {

constexpr idx_t GUARD = 32;
constexpr data_t GUARD_BYTE = 0xA5;

} // namespace

TEST(FastMemcpy, CopiesEveryLengthExactlyAtAnyAlignment) {
	// Lengths around the 16-byte moves and the 256-byte table bound, at odd offsets, between
	// guard bytes that must stay untouched on both sides.
	std::vector<data_t> source(300 + 2 * GUARD + 16);
	for (idx_t i = 0; i < source.size(); i++) {
		source[i] = data_t(i * 7 + 3);
	}
	for (idx_t misalignment : {idx_t(0), idx_t(1), idx_t(3), idx_t(7)}) {
		for (idx_t size = 0; size <= 300; size++) {
			SCOPED_TRACE("size " + std::to_string(size) + ", misalignment " + std::to_string(misalignment));
			std::vector<data_t> target(size + 2 * GUARD + 16, GUARD_BYTE);
			const auto dest = target.data() + GUARD + misalignment;
			const auto src = source.data() + GUARD + (misalignment * 5) % 11;
			FastMemcpy(dest, src, size);
			for (idx_t i = 0; i < target.size(); i++) {
				const auto inside = target.data() + i >= dest && target.data() + i < dest + size;
				if (inside) {
					ASSERT_EQ(target[i], src[target.data() + i - dest]) << "byte " << i;
				} else {
					ASSERT_EQ(target[i], GUARD_BYTE) << "guard byte " << i << " was written";
				}
			}
		}
	}
}

TEST(FastMemset, FillsEveryLengthExactly) {
	for (idx_t size = 0; size <= 300; size++) {
		SCOPED_TRACE("size " + std::to_string(size));
		std::vector<data_t> target(size + 2 * GUARD + 1, GUARD_BYTE);
		const auto dest = target.data() + GUARD + 1;
		FastMemset(dest, 0x3C, size);
		for (idx_t i = 0; i < target.size(); i++) {
			const auto inside = target.data() + i >= dest && target.data() + i < dest + size;
			ASSERT_EQ(target[i], inside ? 0x3C : GUARD_BYTE) << "byte " << i;
		}
	}
}

} // namespace vellum
