#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"

#include <string>

namespace vellum {

class RandomEngine;

//! UUIDs are stored as hugeint_t whose signed order is the order of the UUID's bytes: bytes 0
//! to 7 big-endian in `upper` with its top bit inverted, bytes 8 to 15 big-endian in `lower`.
//!
//! So far what identifiers need: the text form and version 4 generation; parsing and the blob
//! and C API forms come with the UUID type's casts.
class BaseUUID {
public:
	//! Characters of the text form.
	static constexpr const idx_t STRING_SIZE = 36;

	//! The 36-character lowercase hyphenated text of a stored UUID into `out`.
	static void ToString(hugeint_t input, char *out);
	static std::string ToString(hugeint_t input);
	//! Bytes 0 to 7 as the big-endian upper half, 8 to 15 as the lower half; no bit inverted.
	static hugeint_t Convert(const uint8_t bytes[16]);
};

//! Random (version 4) UUIDs.
class UUID : public BaseUUID {
public:
	//! A new version 4 UUID from the engine's draws; the caller serialises access to it.
	static hugeint_t GenerateRandomUUID(RandomEngine &engine);
	//! The same from an engine seeded by the operating system for this call.
	static hugeint_t GenerateRandomUUID();
};

} // namespace vellum
