#include "vellum/main/extension_manager.hpp"

#include "vellum/main/extension_helper.hpp"

namespace vellum {

ExtensionManager::ExtensionManager(DatabaseInstance &db) : db(db) {}

bool ExtensionManager::ExtensionIsLoaded(const std::string &name) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = loaded_extensions_info.find(ExtensionHelper::ApplyExtensionAlias(name));
	return entry != loaded_extensions_info.end() && entry->second.is_loaded;
}

vector<std::string> ExtensionManager::GetExtensions() {
	std::lock_guard<std::mutex> guard(lock);
	vector<std::string> result;
	for (auto &entry : loaded_extensions_info) {
		result.push_back(entry.first);
	}
	return result;
}

} // namespace vellum
