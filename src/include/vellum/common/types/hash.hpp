#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>

namespace vellum {

struct hugeint_t;
struct uhugeint_t;
struct interval_t;
struct dtime_tz_t;
struct string_t;

// Scalar hashes. Users see them through the SQL function `hash` and they are stored in
// statistics, so every value here is fixed bit for bit: changing a constant or a step
// changes persisted data. None of this is a cryptographic hash.

//! The multiplier of every mixing step.
constexpr uint64_t HASH_MULTIPLIER = 0xd6e8feb86659fd93ULL;
//! The hash that vector hashing gives a NULL.
constexpr hash_t NULL_VALUE_HASH = 0xbf58476d1ce4e5b9ULL;
//! Hashes of every float and every double NaN, whatever their sign and payload.
constexpr hash_t FLOAT_NAN_HASH = 0x81b9490e94094d70ULL;
constexpr hash_t DOUBLE_NAN_HASH = 0x7f45b3e5de93871eULL;

//! The 64-bit mix on which every other hash rests. MixHash64(0) is 0.
inline hash_t MixHash64(uint64_t x) {
	x ^= x >> 32;
	x *= HASH_MULTIPLIER;
	x ^= x >> 32;
	x *= HASH_MULTIPLIER;
	x ^= x >> 32;
	return x;
}

//! Folds `next` into a running hash. Not symmetric: only the running hash is mixed.
inline hash_t CombineHashValue(hash_t running, hash_t next) {
	return ((running ^ (running >> 32)) * HASH_MULTIPLIER) ^ next;
}

//! The hash of one value. Narrow signed integers are sign-extended to 32 bits only, so
//! -1 hashes alike as int8, int16 and int32 but differently as int64.
template <class T>
hash_t Hash(T value);

template <>
inline hash_t Hash(bool value) {
	return MixHash64(static_cast<uint32_t>(static_cast<int32_t>(value)));
}
template <>
inline hash_t Hash(int8_t value) {
	return MixHash64(static_cast<uint32_t>(static_cast<int32_t>(value)));
}
template <>
inline hash_t Hash(int16_t value) {
	return MixHash64(static_cast<uint32_t>(static_cast<int32_t>(value)));
}
template <>
inline hash_t Hash(int32_t value) {
	return MixHash64(static_cast<uint32_t>(value));
}
template <>
inline hash_t Hash(int64_t value) {
	return MixHash64(static_cast<uint64_t>(value));
}
template <>
inline hash_t Hash(uint8_t value) {
	return MixHash64(value);
}
template <>
inline hash_t Hash(uint16_t value) {
	return MixHash64(value);
}
template <>
inline hash_t Hash(uint32_t value) {
	return MixHash64(value);
}
template <>
inline hash_t Hash(uint64_t value) {
	return MixHash64(value);
}

//! MixHash64(lower) ^ MixHash64(upper).
template <>
hash_t Hash(hugeint_t value);
template <>
hash_t Hash(uhugeint_t value);
//! Zero of either sign hashes to 0, NaN to the NaN hash, otherwise the IEEE bit pattern.
template <>
hash_t Hash(float value);
template <>
hash_t Hash(double value);
//! Normalised first (micros into days, 30 days into months) so equal intervals hash alike.
template <>
hash_t Hash(interval_t value);
//! The packed word as stored: no conversion to UTC.
template <>
hash_t Hash(dtime_tz_t value);
//! The byte hash of the string's bytes, inline or not.
template <>
hash_t Hash(string_t value);
//! The byte hash of a NUL-terminated text.
template <>
hash_t Hash(const char *value);
template <>
hash_t Hash(char *value);

//! The hash of a byte range; both overloads give the same value for the same bytes.
hash_t Hash(const char *data, size_t length);
hash_t Hash(uint8_t *data, size_t length);

} // namespace vellum
