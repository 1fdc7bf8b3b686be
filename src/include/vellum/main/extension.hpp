#pragma once

#include <string>

namespace vellum {

class ExtensionLoader;

//! Base of every extension object. Load registers the extension's functions,
//! types and settings through the loader handed to it.
class Extension {
public:
	virtual ~Extension();

	virtual void Load(ExtensionLoader &loader) = 0;
	virtual std::string Name() = 0;
	virtual std::string Version() const;
};

} // namespace vellum
