#include "vellum/common/encryption_types.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

std::string EncryptionTypes::CipherToString(CipherType cipher) {
	switch (cipher) {
	case GCM:
		return "GCM";
	case CTR:
		return "CTR";
	case CBC:
		return "CBC";
	default:
		return "INVALID";
	}
}

EncryptionTypes::CipherType EncryptionTypes::StringToCipher(const std::string &encryption_cipher) {
	auto cipher = StringUtil::Upper(encryption_cipher);
	if (cipher == "GCM") {
		return GCM;
	}
	if (cipher == "CTR") {
		return CTR;
	}
	if (cipher == "CBC") {
		throw NotImplementedException("CBC encryption is disabled");
	}
	return INVALID;
}

std::string EncryptionTypes::KDFToString(KeyDerivationFunction kdf) {
	switch (kdf) {
	case SHA256:
		return "SHA256";
	case PBKDF2:
		return "PBKDF2";
	default:
		return "DEFAULT";
	}
}

EncryptionTypes::KeyDerivationFunction EncryptionTypes::StringToKDF(const std::string &key_derivation_function) {
	auto kdf = StringUtil::Upper(key_derivation_function);
	if (kdf == "SHA256") {
		return SHA256;
	}
	if (kdf == "PBKDF2") {
		return PBKDF2;
	}
	return DEFAULT;
}

} // namespace vellum
