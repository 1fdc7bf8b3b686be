#pragma once

#include "vellum/main/extension.hpp"

#include <string>

namespace vellum {

//! The core function library: registers every function of its table into the system catalog
//! when a database loads it. Holds nothing; the catalog owns what it registers.
class CoreFunctionsExtension : public Extension {
public:
	void Load(ExtensionLoader &loader) override;
	std::string Name() override;
	std::string Version() const override;
};

} // namespace vellum

extern "C" {
//! The entry point when the library is loaded from an extension file; does what Load does.
void core_functions_vellum_cpp_init(vellum::ExtensionLoader &loader);
}
