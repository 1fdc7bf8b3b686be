#include "vellum/main/extension/linked_extensions.hpp"

#include "vellum/main/extension/extension_loader.hpp"

#include "core_functions_extension.hpp"
#ifdef VELLUM_USE_JEMALLOC
#include "jemalloc_extension.hpp"
#endif

namespace vellum {

bool TryLoadLinkedExtension(DatabaseInstance &db, const std::string &extension_name) {
	if (extension_name == "core_functions") {
		ExtensionLoader::LoadStaticExtension<CoreFunctionsExtension>(db);
		return true;
	}
#ifdef VELLUM_USE_JEMALLOC
	if (extension_name == "jemalloc") {
		ExtensionLoader::LoadStaticExtension<JemallocExtension>(db);
		return true;
	}
#endif
	// parquet, icu, json and autocomplete are not linked into this build
	return false;
}

void LoadLinkedExtensions(DatabaseInstance &db) {
	for (auto name : {"parquet", "icu", "json", "jemalloc", "autocomplete", "core_functions"}) {
		TryLoadLinkedExtension(db, name);
	}
}

} // namespace vellum
