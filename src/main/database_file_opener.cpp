#include "vellum/main/database_file_opener.hpp"

#include "vellum/logging/logger.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

DatabaseFileOpener::DatabaseFileOpener(DatabaseInstance &db) : db(db) {}

SettingScope DatabaseFileOpener::TryGetCurrentSetting(const std::string &key, Value &result) {
	return db.TryGetCurrentSetting(key, result);
}

optional_ptr<ClientContext> DatabaseFileOpener::TryGetClientContext() {
	return nullptr;
}

optional_ptr<DatabaseInstance> DatabaseFileOpener::TryGetDatabase() {
	return &db;
}

shared_ptr<HTTPUtil> &DatabaseFileOpener::GetHTTPUtil() {
	return db.config.http_util;
}

Logger &DatabaseFileOpener::GetLogger() {
	return Logger::Get(db);
}

} // namespace vellum
