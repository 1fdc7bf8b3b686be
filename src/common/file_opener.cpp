#include "vellum/common/file_opener.hpp"

namespace vellum {

optional_ptr<ClientContext> FileOpener::TryGetClientContext(optional_ptr<FileOpener> opener) {
	if (!opener) {
		return nullptr;
	}
	return opener->TryGetClientContext();
}

optional_ptr<DatabaseInstance> FileOpener::TryGetDatabase(optional_ptr<FileOpener> opener) {
	if (!opener) {
		return nullptr;
	}
	return opener->TryGetDatabase();
}

SettingScope FileOpener::TryGetCurrentSetting(optional_ptr<FileOpener> opener, const std::string &key,
                                              Value &result) {
	if (!opener) {
		return SettingScope::INVALID;
	}
	return opener->TryGetCurrentSetting(key, result);
}

} // namespace vellum
