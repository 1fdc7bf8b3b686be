#include "vellum/main/extension_helper.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

namespace {

//! The extensions that callers may load without the user asking.
const char *const AUTOLOADABLE_EXTENSIONS[] = {"autocomplete", "core_functions", "tarnmere", "longwire",
                                               "icu",          "json",           "harrowfold", "parquet"};

} // namespace

bool ExtensionHelper::CanAutoloadExtension(const std::string &extension_name) {
	if (extension_name.empty()) {
		return false;
	}
	for (auto name : AUTOLOADABLE_EXTENSIONS) {
		if (extension_name == name) {
			return true;
		}
	}
	return false;
}

void ExtensionHelper::AutoLoadExtension(DatabaseInstance &db, const std::string &extension_name) {
	// The extension manager, which installs and loads extension files, is not part of the
	// engine yet: every autoload fails the way a failed load does.
	throw AutoloadException(extension_name, "Extension \"" + extension_name + "\" could not be loaded: loading "
	                                                                           "extensions is not supported yet");
}

void ExtensionHelper::AutoLoadExtension(ClientContext &context, const std::string &extension_name) {
	AutoLoadExtension(DatabaseInstance::GetDatabase(context), extension_name);
}

} // namespace vellum
