#pragma once

#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/extension/parsed_extension_metadata.hpp"
#include "vellum/main/extension_entries.hpp"
#include "vellum/main/extension_install_info.hpp"

#include <string>
#include <utility>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class ExtensionActiveLoad;
class ExtensionRepository;
class FileHandle;
class FileSystem;
class Vellum;

//! What loading a linked extension by name did.
enum class ExtensionLoadResult : uint8_t { LOADED_EXTENSION = 0, EXTENSION_UNKNOWN = 1, NOT_LOADED = 2 };

//! A short name that stands for an extension.
struct ExtensionAlias {
	const char *alias;
	const char *extension;
};

//! A known extension as the extension listing describes it.
struct DefaultExtension {
	const char *name;
	const char *description;
	//! Compiled into the program.
	bool linked;
};

//! An extension file that passed the checks of a load and is open: what the entry point
//! needs. The library handle is never closed.
struct ExtensionInitResult {
	std::string file_path;
	//! The file name up to its first dot, lower-cased: the stem of the entry point's name.
	std::string file_base;
	ExtensionABIType abi_type = ExtensionABIType::UNKNOWN;
	unique_ptr<ExtensionInstallInfo> install_record;
	void *library_handle = nullptr;
};

//! Finding, checking, loading and describing extensions. Static members only; the state of
//! loaded extensions lives in each database's ExtensionManager.
class ExtensionHelper {
public:
	// Linked extensions.

	//! Loads every extension linked into the program, in start-up order.
	static void LoadAllExtensions(Vellum &db);
	//! Loads the linked extension of exactly that name; NOT_LOADED for any other name.
	static ExtensionLoadResult LoadExtension(Vellum &db, const std::string &extension);
	//! As LoadExtension; the flag changes nothing.
	static ExtensionLoadResult LoadExtensionInternal(Vellum &db, const std::string &extension, bool initial_load);

	// Extension files.

	//! Loads the extension file named by the text (a name, an alias or a path) unless the
	//! extension is loaded already. Every failure raises; the extension then stays not loaded.
	static void LoadExternalExtension(DatabaseInstance &db, FileSystem &fs, const std::string &extension);
	//! The same with the connection's database and file system.
	static void LoadExternalExtension(ClientContext &context, const std::string &extension);
	//! The load proper, under the given active load: the checks, the entry point and the
	//! manager's bookkeeping.
	static void LoadExternalExtensionInternal(DatabaseInstance &db, FileSystem &fs, const std::string &extension,
	                                          ExtensionActiveLoad &active_load);
	//! Finds, checks and opens the extension file; installs a missing extension first when
	//! that is allowed. IOException when there is no file.
	static ExtensionInitResult InitialLoad(DatabaseInstance &db, FileSystem &fs, const std::string &extension);
	//! As InitialLoad without installing: false, with the error text set, only when no file
	//! exists at the resolved path; every other failure raises.
	static bool TryInitialLoad(DatabaseInstance &db, FileSystem &fs, const std::string &extension,
	                           ExtensionInitResult &result, std::string &error);
	//! The text before the first ":" of the path when that colon is at position 2 or later, is
	//! not followed by "//" and the text is made of ASCII letters, digits and "_"; else empty.
	static std::string ExtractExtensionPrefixFromPath(const std::string &path);

	//! Installs an extension from the default repository. Not built yet: raises
	//! NotImplementedException.
	static unique_ptr<ExtensionInstallInfo> InstallExtension(DatabaseInstance &db, FileSystem &fs,
	                                                         const std::string &extension);

	// Autoloading.

	//! True when the name is one of the extensions that may be loaded automatically (exact,
	//! case-sensitive); false for the empty name.
	static bool CanAutoloadExtension(const std::string &extension_name);
	//! Whether loading may install the extension (after alias mapping) when it is missing.
	static bool AllowAutoInstall(const std::string &extension_name);
	//! Loads the extension into the database unless it is loaded already. Every failure is
	//! thrown as AutoloadException naming the extension.
	static void AutoLoadExtension(DatabaseInstance &db, const std::string &extension_name);
	//! The same for the database of the context.
	static void AutoLoadExtension(ClientContext &context, const std::string &extension_name);
	//! Tries to load the extension automatically; false on any failure, never raises.
	static bool TryAutoLoadExtension(DatabaseInstance &db, const std::string &extension_name) noexcept;
	static bool TryAutoLoadExtension(ClientContext &context, const std::string &extension_name) noexcept;

	// Names.

	//! The name that keys an extension: lower case, a path cut to its file name up to the
	//! first dot, an alias replaced by its extension.
	static std::string GetExtensionName(const std::string &extension);
	//! Whether the text is a path (it holds a dot, a slash or a backslash) rather than a name.
	static bool IsFullPath(const std::string &extension);
	//! The lower-cased name, replaced by the canonical extension name for an alias.
	static std::string ApplyExtensionAlias(const std::string &extension_name);
	static idx_t ExtensionAliasCount();
	//! Requires: index < ExtensionAliasCount().
	static ExtensionAlias GetExtensionAlias(idx_t index);
	static idx_t DefaultExtensionCount();
	//! Requires: index < DefaultExtensionCount().
	static DefaultExtension GetDefaultExtension(idx_t index);

	//! The extension of the first row of the table whose key equals the lower-cased name;
	//! empty when none.
	template <idx_t N>
	static std::string FindExtensionInEntries(const std::string &name, const ExtensionEntry (&entries)[N]) {
		auto lower_name = StringUtil::Lower(name);
		for (auto &entry : entries) {
			if (lower_name == entry.name) {
				return entry.extension;
			}
		}
		return std::string();
	}
	//! Every (extension, kind of entry) of the function table for the lower-cased name, in
	//! table order.
	template <idx_t N>
	static vector<std::pair<std::string, CatalogType>>
	FindExtensionInFunctionEntries(const std::string &name, const ExtensionFunctionEntry (&entries)[N]) {
		auto lower_name = StringUtil::Lower(name);
		vector<std::pair<std::string, CatalogType>> result;
		for (auto &entry : entries) {
			if (lower_name == entry.name) {
				result.emplace_back(entry.extension, entry.type);
			}
		}
		return result;
	}

	// Versions, repositories and directories.

	//! True unless the version text contains "-dev".
	static bool IsRelease(const std::string &version_tag);
	//! "v" put before a non-empty text that does not start with it.
	static std::string NormalizeVersionTag(const std::string &version_tag);
	//! The text that stands for this engine version in download URLs and directory names: the
	//! release version with a leading "v", or the source identifier of a development build.
	static std::string GetVersionDirectoryName();
	//! The version directory name and the platform name.
	static vector<std::string> PathComponents();
	//! The download URL of an extension in the repository, with the placeholders ${REVISION},
	//! ${PLATFORM} and ${NAME} still in it. The database is not used.
	static std::string ExtensionUrlTemplate(optional_ptr<const DatabaseInstance> db,
	                                        const ExtensionRepository &repository, const std::string &version);
	//! The template with its placeholders filled in for the extension.
	static std::string ExtensionFinalizeUrlTemplate(const std::string &url_template, const std::string &name);
	//! The home directory joined with ".vellum" and "extensions". IOException when the file
	//! system finds no directory at the home directory.
	static std::string DefaultExtensionFolder(FileSystem &fs);
	//! The extension directory of this engine version and platform; nothing is created.
	static std::string GetExtensionDirectoryPath(ClientContext &context);
	static std::string GetExtensionDirectoryPath(DatabaseInstance &db, FileSystem &fs);
	//! The same directory, created with every missing level.
	static std::string ExtensionDirectory(ClientContext &context);
	static std::string ExtensionDirectory(DatabaseInstance &db, FileSystem &fs);

	// Footer and signature of extension files.

	//! Decodes 512 footer bytes; never fails.
	static ParsedExtensionMetaData ParseExtensionMetaData(const char *metadata);
	//! Decodes the file's last 512 bytes. InvalidInputException for a shorter file.
	static ParsedExtensionMetaData ParseExtensionMetaData(FileHandle &handle);
	//! The built-in core keys, then the community keys when they are admitted (PEM texts).
	static vector<std::string> GetPublicKeys(bool allow_community_extensions);
	//! Whether one of the built-in keys verifies the file's signature. Fills the record's
	//! signature with the file's last 256 bytes. Requires: the file has at least 512 bytes.
	static bool CheckExtensionSignature(FileHandle &handle, ParsedExtensionMetaData &parsed_metadata,
	                                    bool allow_community_extensions);
	//! The same against the given keys, tried in order.
	static bool CheckExtensionSignature(FileHandle &handle, ParsedExtensionMetaData &parsed_metadata,
	                                    const vector<std::string> &public_keys);

	// Hints and suggestions.

	//! The error text followed, when the settings leave the user something to run, by two line
	//! breaks and the statements that install or load the extension.
	static std::string AddExtensionInstallHintToErrorMsg(DatabaseInstance &db, const std::string &base_error,
	                                                     const std::string &extension_name);
	static std::string AddExtensionInstallHintToErrorMsg(ClientContext &context, const std::string &base_error,
	                                                     const std::string &extension_name);
	//! Writes the known extensions similar to the name into the message; true, with a note
	//! saying so instead, when the name is itself a known extension or alias.
	static bool CreateSuggestions(const std::string &extension_name, std::string &message);
	//! The troubleshooting page for a failed download, with the engine version, the platform and
	//! the extension as query parameters.
	static std::string ExtensionInstallDocumentationLink(const std::string &extension_name);
};

} // namespace vellum
