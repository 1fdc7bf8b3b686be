#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

// The 64-bit checksum of database blocks, headers and write-ahead log records.
// It detects damage, not tampering: no key is involved.

//! One 64-bit word times a fixed odd constant.
hash_t Checksum(uint64_t x);
//! The checksum of a byte range: 5381 XOR every 8-byte little-endian word's
//! Checksum, XOR the MurmurHash64A of the trailing 1-7 bytes. No alignment needed.
uint64_t Checksum(const_data_ptr_t buffer, size_t size);
//! MurmurHash64A of the range, seeded with 0xe17a1465.
uint64_t ChecksumRemainder(const void *stream, size_t len);

} // namespace vellum
