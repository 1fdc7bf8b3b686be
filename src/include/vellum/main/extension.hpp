#pragma once

#include <string>

namespace vellum {

class ExtensionLoader;

//! Base of every extension object linked into the program. Load registers the extension's
//! functions, types, casts and collations through the loader handed to it.
class Extension {
public:
	virtual ~Extension();

	virtual void Load(ExtensionLoader &loader) = 0;
	virtual std::string Name() = 0;
	//! The extension's version; empty unless the extension says.
	virtual std::string Version() const;

	//! The engine's version text for a release build, else its source identifier: the version
	//! of extensions that have none of their own.
	static const char *DefaultVersion();
};

} // namespace vellum
