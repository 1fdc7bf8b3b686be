#include "vellum/common/types/uuid.hpp"

#include "vellum/common/random_engine.hpp"

namespace vellum {

void BaseUUID::ToString(hugeint_t input, char *out) {
	static constexpr const char HEX_DIGITS[] = "0123456789abcdef";
	// the stored form inverts the top bit so that signed order is byte order; undo it
	uint64_t upper = static_cast<uint64_t>(input.upper) ^ (uint64_t(1) << 63);
	uint64_t lower = input.lower;
	idx_t position = 0;
	auto write_bytes = [&](uint64_t half, idx_t first_byte, idx_t last_byte) {
		for (idx_t byte_index = first_byte; byte_index < last_byte; byte_index++) {
			auto shift = (7 - (byte_index % 8)) * 8;
			auto byte = static_cast<uint8_t>(half >> shift);
			out[position++] = HEX_DIGITS[byte >> 4];
			out[position++] = HEX_DIGITS[byte & 0x0F];
		}
	};
	write_bytes(upper, 0, 4);
	out[position++] = '-';
	write_bytes(upper, 4, 6);
	out[position++] = '-';
	write_bytes(upper, 6, 8);
	out[position++] = '-';
	write_bytes(lower, 8, 10);
	out[position++] = '-';
	write_bytes(lower, 10, 16);
}

std::string BaseUUID::ToString(hugeint_t input) {
	char buffer[STRING_SIZE];
	ToString(input, buffer);
	return std::string(buffer, STRING_SIZE);
}

hugeint_t BaseUUID::Convert(const uint8_t bytes[16]) {
	uint64_t upper = 0;
	uint64_t lower = 0;
	for (idx_t i = 0; i < 8; i++) {
		upper = (upper << 8) | bytes[i];
		lower = (lower << 8) | bytes[8 + i];
	}
	hugeint_t result;
	result.upper = static_cast<int64_t>(upper);
	result.lower = lower;
	return result;
}

hugeint_t UUID::GenerateRandomUUID(RandomEngine &engine) {
	uint8_t bytes[16];
	for (idx_t word = 0; word < 4; word++) {
		auto random = engine.NextRandomInteger();
		for (idx_t k = 0; k < 4; k++) {
			bytes[word * 4 + k] = static_cast<uint8_t>(random >> (8 * k));
		}
	}
	// version 4, variant 10
	bytes[6] = static_cast<uint8_t>(0x40 | (bytes[6] & 0x0F));
	bytes[8] = static_cast<uint8_t>(0x80 | (bytes[8] & 0x3F));
	return Convert(bytes);
}

hugeint_t UUID::GenerateRandomUUID() {
	RandomEngine engine(-1);
	return GenerateRandomUUID(engine);
}

} // namespace vellum
