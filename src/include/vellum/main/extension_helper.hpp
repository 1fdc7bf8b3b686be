#pragma once

#include "vellum/main/extension_entries.hpp"

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class FileSystem;
class Vellum;

//! Finding, installing and loading extensions.
//!
//! Least form: the name lookups over the engine's fixed tables; loading an extension fails
//! until extensions can be loaded (autoloading then answers false, an explicit load raises
//! NotImplementedException), and no extension is linked into the program yet.
class ExtensionHelper {
public:
	//! True when the name is one of the extensions that may be loaded automatically (exact,
	//! case-sensitive); false for the empty name.
	static bool CanAutoloadExtension(const std::string &extension_name);

	//! Loads the extension into the database unless it is loaded already. Every failure is
	//! thrown as AutoloadException naming the extension.
	static void AutoLoadExtension(DatabaseInstance &db, const std::string &extension_name);
	//! The same for the database of the context.
	static void AutoLoadExtension(ClientContext &context, const std::string &extension_name);
	//! Tries to load the extension automatically; false on any failure, never raises.
	static bool TryAutoLoadExtension(DatabaseInstance &db, const std::string &extension_name) noexcept;
	static bool TryAutoLoadExtension(ClientContext &context, const std::string &extension_name) noexcept;
	//! Loads the extension by name; raises when it cannot be loaded.
	static void LoadExternalExtension(DatabaseInstance &db, FileSystem &fs, const std::string &extension);
	static void LoadExternalExtension(ClientContext &context, const std::string &extension);
	//! Loads every extension linked into the program.
	static void LoadAllExtensions(Vellum &db);

	//! The lower-cased name, replaced by the canonical extension name for an alias.
	static std::string ApplyExtensionAlias(const std::string &extension_name);
	//! The text before the first ":" of the path when that colon is at position 2 or later, is
	//! not followed by "//" and the text is made of ASCII letters, digits and "_"; else empty.
	static std::string ExtractExtensionPrefixFromPath(const std::string &path);
	//! The extension of the first row of the table whose key equals the lower-case name; empty
	//! when none.
	template <idx_t N>
	static std::string FindExtensionInEntries(const std::string &name, const ExtensionEntry (&entries)[N]) {
		for (auto &entry : entries) {
			if (name == entry.name) {
				return entry.extension;
			}
		}
		return std::string();
	}
};

} // namespace vellum
