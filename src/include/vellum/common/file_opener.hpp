#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/setting_info.hpp"

#include <string>

namespace vellum {

class CatalogTransaction;
class ClientContext;
class DatabaseInstance;
class HTTPUtil;
class Logger;
class SecretManager;
class Value;

//! Extra information a caller may pass along with a setting lookup.
struct FileOpenerInfo {
	std::string file_path;
};

//! How file systems reach the settings, the connection and the database of the code that
//! opens a file, without depending on the connection. Owned by whoever made it and passed
//! to file systems as an optional, non-owning pointer.
class FileOpener {
public:
	virtual ~FileOpener() = default;

	//! The current value of a setting; INVALID (and `result` untouched) when the setting
	//! does not exist. The base ignores the information.
	virtual SettingScope TryGetCurrentSetting(const std::string &key, Value &result, FileOpenerInfo &info);
	virtual SettingScope TryGetCurrentSetting(const std::string &key, Value &result) = 0;
	virtual optional_ptr<ClientContext> TryGetClientContext() = 0;
	virtual optional_ptr<DatabaseInstance> TryGetDatabase() = 0;
	//! The HTTP utility of the database.
	virtual shared_ptr<HTTPUtil> &GetHTTPUtil() = 0;
	//! The logger to write through.
	virtual Logger &GetLogger() = 0;

	// The same, accepting an absent opener.
	static optional_ptr<ClientContext> TryGetClientContext(optional_ptr<FileOpener> opener);
	static optional_ptr<DatabaseInstance> TryGetDatabase(optional_ptr<FileOpener> opener);
	static SettingScope TryGetCurrentSetting(optional_ptr<FileOpener> opener, const std::string &key, Value &result);
	static SettingScope TryGetCurrentSetting(optional_ptr<FileOpener> opener, const std::string &key, Value &result,
	                                         FileOpenerInfo &info);
	//! The secret manager of the opener's database, or null.
	static optional_ptr<SecretManager> TryGetSecretManager(optional_ptr<FileOpener> opener);
	//! A system catalog transaction of the opener's connection, else of its database, or null.
	static unique_ptr<CatalogTransaction> TryGetCatalogTransaction(optional_ptr<FileOpener> opener);
};

} // namespace vellum
