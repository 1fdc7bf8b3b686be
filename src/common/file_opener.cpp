#include "vellum/common/file_opener.hpp"

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/secret/secret_manager.hpp"

namespace vellum {

SettingScope FileOpener::TryGetCurrentSetting(const std::string &key, Value &result, FileOpenerInfo &info) {
	return TryGetCurrentSetting(key, result);
}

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

SettingScope FileOpener::TryGetCurrentSetting(optional_ptr<FileOpener> opener, const std::string &key, Value &result) {
	if (!opener) {
		return SettingScope::INVALID;
	}
	return opener->TryGetCurrentSetting(key, result);
}

SettingScope FileOpener::TryGetCurrentSetting(optional_ptr<FileOpener> opener, const std::string &key, Value &result,
                                              FileOpenerInfo &info) {
	if (!opener) {
		return SettingScope::INVALID;
	}
	return opener->TryGetCurrentSetting(key, result, info);
}

optional_ptr<SecretManager> FileOpener::TryGetSecretManager(optional_ptr<FileOpener> opener) {
	auto db = TryGetDatabase(opener);
	if (!db) {
		return nullptr;
	}
	return db->config.secret_manager.get();
}

unique_ptr<CatalogTransaction> FileOpener::TryGetCatalogTransaction(optional_ptr<FileOpener> opener) {
	if (!opener) {
		return nullptr;
	}
	auto context = opener->TryGetClientContext();
	if (context) {
		return make_uniq<CatalogTransaction>(CatalogTransaction::GetSystemCatalogTransaction(*context));
	}
	auto db = opener->TryGetDatabase();
	if (db) {
		return make_uniq<CatalogTransaction>(CatalogTransaction::GetSystemTransaction(*db));
	}
	return nullptr;
}

} // namespace vellum
