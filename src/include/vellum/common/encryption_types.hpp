#pragma once

#include <cstdint>
#include <string>

namespace vellum {

struct EncryptionTypes {
	//! The cipher of an encrypted database file.
	enum CipherType : uint8_t { INVALID = 0, GCM = 1, CTR = 2, CBC = 3 };
	//! How the key is derived from the text the user gives.
	enum KeyDerivationFunction : uint8_t { DEFAULT = 0, SHA256 = 1, PBKDF2 = 2 };

	//! "GCM", "CTR", "CBC", or "INVALID" for any other value.
	static std::string CipherToString(CipherType cipher);
	//! Case-insensitive "GCM" or "CTR"; NotImplementedException "CBC encryption is disabled" for
	//! "CBC"; INVALID for anything else.
	static CipherType StringToCipher(const std::string &encryption_cipher);
	static std::string KDFToString(KeyDerivationFunction kdf);
	static KeyDerivationFunction StringToKDF(const std::string &key_derivation_function);
};

} // namespace vellum
