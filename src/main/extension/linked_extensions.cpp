// The extensions compiled into the program and their loading when a database starts.

#include "vellum/main/extension/linked_extensions.hpp"

#include "vellum/main/database.hpp"
#include "vellum/main/extension.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_install_info.hpp"
#include "vellum/main/extension_manager.hpp"

#include "core_functions_extension.hpp"
#ifdef VELLUM_USE_JEMALLOC
#include "jemalloc_extension.hpp"
#endif

namespace vellum {

namespace {

// The start-up order. The other entries name extensions that are not linked into this
// program; they load nothing, so only the order of the linked ones matters.
const char *const STARTUP_EXTENSIONS[] = {"parquet",        "icu",      "json",       "jemalloc", "autocomplete",
                                          "core_functions", "longwire", "harrowfold", "corvane",  "tarnmere",
                                          "encodings"};

} // namespace

void Vellum::LoadStaticExtension(Extension &extension) {
	auto &manager = ExtensionManager::Get(*instance);
	auto active_load = manager.BeginLoad(extension.Name());
	if (!active_load) {
		return;
	}
	ExtensionLoader loader(*instance, extension.Name());
	extension.Load(loader);
	loader.FinalizeLoad();

	ExtensionInstallInfo install_info;
	install_info.mode = ExtensionInstallMode::STATICALLY_LINKED;
	install_info.version = extension.Version();
	active_load->FinishLoad(install_info);
}

bool TryLoadLinkedExtension(Vellum &db, const std::string &extension_name) {
	// parquet, icu, json and autocomplete are not linked into this build yet
	if (extension_name == "core_functions") {
		db.LoadStaticExtension<CoreFunctionsExtension>();
		return true;
	}
#ifdef VELLUM_USE_JEMALLOC
	if (extension_name == "jemalloc") {
		db.LoadStaticExtension<JemallocExtension>();
		return true;
	}
#endif
	return false;
}

vector<std::string> LinkedExtensions() {
	vector<std::string> result{"core_functions"};
#ifdef VELLUM_USE_JEMALLOC
	result.push_back("jemalloc");
#endif
	return result;
}

vector<std::string> LoadedExtensionTestPaths() {
	return vector<std::string>();
}

void ExtensionHelper::LoadAllExtensions(Vellum &db) {
	for (auto name : STARTUP_EXTENSIONS) {
		LoadExtensionInternal(db, name, true);
	}
	// Loads a linked extension that the start-up list missed; the others are loaded already.
	for (auto &name : LinkedExtensions()) {
		LoadExtensionInternal(db, name, true);
	}
}

ExtensionLoadResult ExtensionHelper::LoadExtension(Vellum &db, const std::string &extension) {
	return LoadExtensionInternal(db, extension, false);
}

ExtensionLoadResult ExtensionHelper::LoadExtensionInternal(Vellum &db, const std::string &extension,
                                                           bool initial_load) {
	if (TryLoadLinkedExtension(db, extension)) {
		return ExtensionLoadResult::LOADED_EXTENSION;
	}
	return ExtensionLoadResult::NOT_LOADED;
}

} // namespace vellum
