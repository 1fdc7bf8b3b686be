// The names of extensions: normalisation, aliases, the fixed lists of known extensions, and
// the lookups over them. Loading, directories, footers and hints are in main/extension/.

#include "vellum/main/extension_helper.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

namespace {

//! The extensions that callers may load without the user asking.
const char *const AUTOLOADABLE_EXTENSIONS[] = {"autocomplete", "core_functions", "tarnmere", "longwire", "icu",
                                               "json",         "harrowfold",     "parquet",  "corvane",  "encodings"};

//! The extensions that loading may install by itself when no usable file is installed.
const char *const AUTO_INSTALL_EXTENSIONS[] = {"harrowfold", "tarnmere"};

const ExtensionAlias EXTENSION_ALIASES[] = {{"http", "longwire"}, {"https", "longwire"}, {"s3", "longwire"}};

//! The known extensions in the order of the extension listing; the linked ones first among
//! those that name them.
const DefaultExtension DEFAULT_EXTENSIONS[] = {
    {"core_functions", "Core function library", true},
    {"icu", "Adds support for time zones and collations using the ICU library", true},
    {"parquet", "Adds support for reading and writing parquet files", true},
    {"longwire", "Adds support for reading and writing files over a HTTP(S) connection", false},
    {"json", "Adds support for JSON operations", true},
    {"jemalloc", "Overwrites system allocator with JEMalloc", true},
    {"autocomplete", "Adds support for autocomplete in the shell", true},
    {"harrowfold", "Enables harrowfold integration with the system", false},
    {"tarnmere", "Adds support for the Tarnmere table format", false}};

template <idx_t N>
bool ListContains(const char *const (&list)[N], const std::string &name) {
	for (auto entry : list) {
		if (name == entry) {
			return true;
		}
	}
	return false;
}

bool IsPrefixCharacter(char c) {
	return StringUtil::CharacterIsAlpha(c) || StringUtil::CharacterIsDigit(c) || c == '_';
}

} // namespace

bool ExtensionHelper::CanAutoloadExtension(const std::string &extension_name) {
	if (extension_name.empty()) {
		return false;
	}
	return ListContains(AUTOLOADABLE_EXTENSIONS, extension_name);
}

bool ExtensionHelper::AllowAutoInstall(const std::string &extension_name) {
	return ListContains(AUTO_INSTALL_EXTENSIONS, ApplyExtensionAlias(extension_name));
}

void ExtensionHelper::AutoLoadExtension(DatabaseInstance &db, const std::string &extension_name) {
	// Autoloading (which may install first) is not part of the engine yet: every autoload
	// fails the way a failed load does.
	throw AutoloadException(extension_name, "Extension \"" + extension_name +
	                                            "\" could not be loaded: autoloading "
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

bool ExtensionHelper::IsFullPath(const std::string &extension) {
	return extension.find_first_of("./\\") != std::string::npos;
}

std::string ExtensionHelper::GetExtensionName(const std::string &original_name) {
	auto extension = StringUtil::Lower(original_name);
	if (!IsFullPath(extension)) {
		return ApplyExtensionAlias(extension);
	}
	auto path_pieces = StringUtil::Split(StringUtil::Replace(extension, "\\", "/"), '/');
	if (path_pieces.empty()) {
		return ApplyExtensionAlias(extension);
	}
	auto name_pieces = StringUtil::Split(path_pieces.back(), '.');
	if (name_pieces.empty()) {
		return ApplyExtensionAlias(extension);
	}
	return ApplyExtensionAlias(name_pieces.front());
}

std::string ExtensionHelper::ApplyExtensionAlias(const std::string &extension_name) {
	auto lname = StringUtil::Lower(extension_name);
	for (auto &entry : EXTENSION_ALIASES) {
		if (lname == entry.alias) {
			return entry.extension;
		}
	}
	return lname;
}

idx_t ExtensionHelper::ExtensionAliasCount() {
	return sizeof(EXTENSION_ALIASES) / sizeof(EXTENSION_ALIASES[0]);
}

ExtensionAlias ExtensionHelper::GetExtensionAlias(idx_t index) {
	return EXTENSION_ALIASES[index];
}

idx_t ExtensionHelper::DefaultExtensionCount() {
	return sizeof(DEFAULT_EXTENSIONS) / sizeof(DEFAULT_EXTENSIONS[0]);
}

DefaultExtension ExtensionHelper::GetDefaultExtension(idx_t index) {
	return DEFAULT_EXTENSIONS[index];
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
