#include "vellum/common/encryption_types.hpp"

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

} // namespace vellum
