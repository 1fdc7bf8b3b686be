#include "vellum/main/extension_helper.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/linked_extensions.hpp"

namespace vellum {

namespace {

//! The extensions that callers may load without the user asking.
const char *const AUTOLOADABLE_EXTENSIONS[] = {"autocomplete", "core_functions", "tarnmere",   "longwire",
                                               "icu",          "json",           "harrowfold", "parquet"};

bool IsPrefixCharacter(char c) {
	return StringUtil::CharacterIsAlpha(c) || StringUtil::CharacterIsDigit(c) || c == '_';
}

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
	throw AutoloadException(extension_name, "Extension \"" + extension_name +
	                                            "\" could not be loaded: loading "
	                                            "extensions is not supported yet");
}

void ExtensionHelper::AutoLoadExtension(ClientContext &context, const std::string &extension_name) {
	AutoLoadExtension(DatabaseInstance::GetDatabase(context), extension_name);
}

bool ExtensionHelper::TryAutoLoadExtension(DatabaseInstance &db, const std::string &extension_name) noexcept {
	if (db.ExtensionIsLoaded(extension_name)) {
		return true;
	}
	try {
		AutoLoadExtension(db, extension_name);
		return true;
	} catch (...) { // NOLINT: autoloading reports failure by its answer
		return false;
	}
}

bool ExtensionHelper::TryAutoLoadExtension(ClientContext &context, const std::string &extension_name) noexcept {
	if (!context.db) {
		return false;
	}
	return TryAutoLoadExtension(*context.db, extension_name);
}

void ExtensionHelper::LoadExternalExtension(DatabaseInstance &db, FileSystem &fs, const std::string &extension) {
	throw NotImplementedException("Extension \"%s\" could not be loaded: loading extensions is not supported yet",
	                              extension);
}

void ExtensionHelper::LoadExternalExtension(ClientContext &context, const std::string &extension) {
	auto &db = DatabaseInstance::GetDatabase(context);
	LoadExternalExtension(db, db.GetFileSystem(), extension);
}

void ExtensionHelper::LoadAllExtensions(Vellum &db) {
	LoadLinkedExtensions(*db.instance);
}

std::string ExtensionHelper::ApplyExtensionAlias(const std::string &extension_name) {
	auto lname = StringUtil::Lower(extension_name);
	for (auto &entry : EXTENSION_ALIASES) {
		if (lname == entry.name) {
			return entry.extension;
		}
	}
	return lname;
}

std::string ExtensionHelper::ExtractExtensionPrefixFromPath(const std::string &path) {
	auto first_colon = path.find(':');
	if (first_colon == std::string::npos || first_colon < 2) {
		return std::string();
	}
	if (path.compare(first_colon, 3, "://") == 0) {
		return std::string();
	}
	auto prefix = path.substr(0, first_colon);
	for (auto c : prefix) {
		if (!IsPrefixCharacter(c)) {
			return std::string();
		}
	}
	return prefix;
}

} // namespace vellum
