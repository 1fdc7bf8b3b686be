#pragma once

#include <cstdint>
#include <string>

namespace vellum {

struct EncryptionTypes {
	//! The cipher of an encrypted database file.
	enum CipherType : uint8_t { INVALID = 0, GCM = 1, CTR = 2, CBC = 3 };

	//! "GCM", "CTR", "CBC", or "INVALID" for any other value.
	static std::string CipherToString(CipherType cipher);
};

} // namespace vellum
