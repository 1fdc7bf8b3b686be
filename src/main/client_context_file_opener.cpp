#include "vellum/main/client_context_file_opener.hpp"

#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

ClientContextFileOpener::ClientContextFileOpener(ClientContext &context) : context(context) {}

SettingScope ClientContextFileOpener::TryGetCurrentSetting(const std::string &key, Value &result) {
	return context.TryGetCurrentSetting(key, result);
}

SettingScope ClientContextFileOpener::TryGetCurrentSetting(const std::string &key, Value &result,
                                                           FileOpenerInfo &info) {
	return context.TryGetCurrentSetting(key, result);
}

optional_ptr<ClientContext> ClientContextFileOpener::TryGetClientContext() {
	return &context;
}

optional_ptr<DatabaseInstance> ClientContextFileOpener::TryGetDatabase() {
	return context.db.get();
}

shared_ptr<HTTPUtil> &ClientContextFileOpener::GetHTTPUtil() {
	return DatabaseInstance::GetDatabase(context).config.http_util;
}

Logger &ClientContextFileOpener::GetLogger() {
	return Logger::Get(context);
}

} // namespace vellum
