#pragma once

#include "vellum/common/types/string_type.hpp"

namespace vellum {

//! A BIGNUM value as vectors carry it: a string whose bytes are a 3-byte header followed by
//! at least one data byte. The header is the 24-bit number (data byte count OR 0x800000),
//! most significant byte first, with all 24 bits complemented for a negative value; the data
//! bytes are the magnitude, most significant first, each complemented for a negative value.
//! Zero is one data byte 0 under a non-negative header. At most 8388607 data bytes.
struct bignum_t { // NOLINT: the engine's name for this POD
	string_t data;

	bignum_t() = default;
	explicit bignum_t(const string_t &data_p) : data(data_p) {}
};

} // namespace vellum
