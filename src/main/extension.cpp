#include "vellum/main/extension.hpp"

#include "vellum/main/database.hpp"
#include "vellum/main/extension_helper.hpp"

namespace vellum {

Extension::~Extension() {}

std::string Extension::Version() const {
	return std::string();
}

const char *Extension::DefaultVersion() {
	if (ExtensionHelper::IsRelease(Vellum::LibraryVersion())) {
		return Vellum::LibraryVersion();
	}
	return Vellum::SourceID();
}

} // namespace vellum
