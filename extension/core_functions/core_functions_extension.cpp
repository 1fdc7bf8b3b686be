#include "core_functions_extension.hpp"

#include "core_functions/function_list.hpp"

#include "vellum/function/function_list.hpp"

namespace vellum {

void CoreFunctionsExtension::Load(ExtensionLoader &loader) {
	FunctionList::RegisterExtensionFunctions(loader, CoreFunctionList::GetFunctionList());
}

std::string CoreFunctionsExtension::Name() {
	return "core_functions";
}

std::string CoreFunctionsExtension::Version() const {
	return "r1.4.3";
}

} // namespace vellum

extern "C" {

void core_functions_vellum_cpp_init(vellum::ExtensionLoader &loader) {
	vellum::CoreFunctionsExtension extension;
	extension.Load(loader);
}
}
