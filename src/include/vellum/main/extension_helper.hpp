#pragma once

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;

//! Finding, installing and loading extensions.
//!
//! So far only what binding a call of a not yet loaded extension's function needs: whether
//! the extension may be loaded automatically, and the autoload itself, which fails until
//! extensions can be loaded.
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
};

} // namespace vellum
