#include "vellum/common/types/hash.hpp"

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cmath>
#include <cstring>

namespace vellum {

namespace {

constexpr uint64_t BYTE_HASH_LENGTH_MULTIPLIER = 0xc6a4a7935bd1e995ULL;
constexpr uint64_t BYTE_HASH_SEED = 0xe17a1465ULL;

uint64_t LoadWord(const char *data) {
	// Little-endian by definition of the hash; the engine only runs on little-endian hosts.
	uint64_t word;
	memcpy(&word, data, sizeof(word));
	return word;
}

//! The 1 to 7 bytes at data as a little-endian integer with zero high bytes.
uint64_t LoadTail(const char *data, size_t count) {
	uint64_t tail = 0;
	memcpy(&tail, data, count);
	return tail;
}

hash_t HashBytes(const char *data, size_t length) {
	uint64_t hash = (static_cast<uint64_t>(length) * BYTE_HASH_LENGTH_MULTIPLIER) ^ BYTE_HASH_SEED;
	const size_t blocks = length / 8;
	for (size_t i = 0; i < blocks; i++) {
		hash = (hash ^ LoadWord(data + i * 8)) * HASH_MULTIPLIER;
	}
	const size_t remainder = length % 8;
	if (remainder != 0) {
		hash = (hash ^ LoadTail(data + blocks * 8, remainder)) * HASH_MULTIPLIER;
	}
	return MixHash64(hash);
}

} // namespace

template <>
hash_t Hash(hugeint_t value) {
	return MixHash64(value.lower) ^ MixHash64(static_cast<uint64_t>(value.upper));
}

template <>
hash_t Hash(uhugeint_t value) {
	return MixHash64(value.lower) ^ MixHash64(value.upper);
}

template <>
hash_t Hash(float value) {
	// +0.0 and -0.0 compare equal and every NaN is one value in SQL, so they must hash alike.
	if (value == 0) {
		return 0;
	}
	if (std::isnan(value)) {
		return FLOAT_NAN_HASH;
	}
	uint32_t bits;
	memcpy(&bits, &value, sizeof(bits));
	return MixHash64(bits);
}

template <>
hash_t Hash(double value) {
	if (value == 0) {
		return 0;
	}
	if (std::isnan(value)) {
		return DOUBLE_NAN_HASH;
	}
	uint64_t bits;
	memcpy(&bits, &value, sizeof(bits));
	return MixHash64(bits);
}

template <>
hash_t Hash(interval_t value) {
	int64_t months, days, micros;
	value.Normalize(months, days, micros);
	return MixHash64(static_cast<uint64_t>(months)) ^ MixHash64(static_cast<uint64_t>(days)) ^
	       MixHash64(static_cast<uint64_t>(micros));
}

template <>
hash_t Hash(dtime_tz_t value) {
	return MixHash64(value.bits);
}

template <>
hash_t Hash(string_t value) {
	return HashBytes(value.GetData(), value.GetSize());
}

template <>
hash_t Hash(const char *value) {
	return HashBytes(value, strlen(value));
}

template <>
hash_t Hash(char *value) {
	return HashBytes(value, strlen(value));
}

hash_t Hash(const char *data, size_t length) {
	return HashBytes(data, length);
}

hash_t Hash(uint8_t *data, size_t length) {
	return HashBytes(reinterpret_cast<const char *>(data), length);
}

} // namespace vellum
