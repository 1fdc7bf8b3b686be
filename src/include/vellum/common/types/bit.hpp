#pragma once

#include "vellum/common/types/string_type.hpp"

namespace vellum {

//! Bit strings are stored as one padding byte (the count of unused leading bits of the first
//! data byte) followed by the data bytes.
struct Bit {
	//! The number of bits the value holds.
	static idx_t BitLength(string_t bits);
	//! The number of data bytes, the padding byte not counted.
	static idx_t OctetLength(string_t bits);
};

} // namespace vellum
