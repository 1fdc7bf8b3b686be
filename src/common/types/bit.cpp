#include "vellum/common/types/bit.hpp"

namespace vellum {

idx_t Bit::BitLength(string_t bits) {
	auto size = bits.GetSize();
	if (size == 0) {
		// no padding byte at all: nothing to count
		return 0;
	}
	auto padding = static_cast<idx_t>(static_cast<uint8_t>(bits.GetData()[0]));
	auto data_bits = (size - 1) * 8;
	// a damaged padding byte must not wrap the count around
	return padding > data_bits ? 0 : data_bits - padding;
}

idx_t Bit::OctetLength(string_t bits) {
	auto size = bits.GetSize();
	return size == 0 ? 0 : size - 1;
}

} // namespace vellum
