#include "vellum/main/extension_manager.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_callback.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_install_info.hpp"

#include <utility>

namespace vellum {

namespace {

// Load events go to the database's logger under the default log type.
void LogExtensionEvent(DatabaseInstance &db, const std::string &message) {
	auto &logger = Logger::Get(db);
	if (logger.ShouldLog("", LogLevel::LOG_INFO)) {
		logger.WriteLog("", LogLevel::LOG_INFO, message);
	}
}

} // namespace

ExtensionInfo::ExtensionInfo() : loaded(false) {}

ExtensionInfo::~ExtensionInfo() = default;

ExtensionActiveLoad::ExtensionActiveLoad(DatabaseInstance &db_p, ExtensionInfo &info_p, std::string extension_name_p)
    : db(db_p), load_lock(info_p.load_lock), info(info_p), extension_name(std::move(extension_name_p)) {}

void ExtensionActiveLoad::FinishLoad(const ExtensionInstallInfo &install_info) {
	info.loaded = true;
	info.install_record = make_uniq<ExtensionInstallInfo>(install_info);
	for (auto &callback : DBConfig::GetConfig(db).extension_callbacks) {
		callback->OnExtensionLoaded(db, extension_name);
	}
	LogExtensionEvent(db, extension_name);
}

void ExtensionActiveLoad::LoadFail(const ErrorData &error) {
	for (auto &callback : DBConfig::GetConfig(db).extension_callbacks) {
		callback->OnExtensionLoadFail(db, extension_name, error);
	}
	LogExtensionEvent(db, StringUtil::Format("Failed to load extension '%s': %s", extension_name, error.Message()));
}

ExtensionManager::ExtensionManager(DatabaseInstance &db) : db(db) {}

ExtensionManager::~ExtensionManager() = default;

ExtensionManager &ExtensionManager::Get(DatabaseInstance &db) {
	return db.GetExtensionManager();
}

ExtensionManager &ExtensionManager::Get(ClientContext &context) {
	return Get(DatabaseInstance::GetDatabase(context));
}

optional_ptr<ExtensionInfo> ExtensionManager::GetExtensionInfo(const std::string &name) {
	auto extension_name = ExtensionHelper::GetExtensionName(name);
	std::lock_guard<std::mutex> guard(registry_lock);
	auto entry = entries.find(extension_name);
	if (entry == entries.end()) {
		return nullptr;
	}
	return entry->second.get();
}

bool ExtensionManager::ExtensionIsLoaded(const std::string &name) {
	auto info = GetExtensionInfo(name);
	return info && info->IsLoaded();
}

vector<std::string> ExtensionManager::GetExtensions() {
	std::lock_guard<std::mutex> guard(registry_lock);
	vector<std::string> result;
	for (auto &entry : entries) {
		result.push_back(entry.first);
	}
	return result;
}

unique_ptr<ExtensionActiveLoad> ExtensionManager::BeginLoad(const std::string &extension) {
	auto extension_name = ExtensionHelper::GetExtensionName(extension);
	ExtensionInfo *info;
	{
		std::lock_guard<std::mutex> guard(registry_lock);
		auto &entry = entries[extension_name];
		if (!entry) {
			entry = make_uniq<ExtensionInfo>();
		}
		if (entry->IsLoaded()) {
			return nullptr;
		}
		info = entry.get();
	}
	// Blocks until no other load of this extension runs.
	auto active_load = make_uniq<ExtensionActiveLoad>(db, *info, extension_name);
	if (info->IsLoaded()) {
		return nullptr;
	}
	for (auto &callback : DBConfig::GetConfig(db).extension_callbacks) {
		callback->OnBeginExtensionLoad(db, extension_name);
	}
	return active_load;
}

} // namespace vellum
