#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/main/setting_info.hpp"

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class Value;

//! How file systems reach the settings, the connection and the database of the code that
//! opens a file, without depending on the connection. Owned by whoever made it and passed
//! to file systems as an optional, non-owning pointer.
class FileOpener {
public:
	virtual ~FileOpener() = default;

	//! The current value of a setting; INVALID (and `result` untouched) when the setting
	//! does not exist.
	virtual SettingScope TryGetCurrentSetting(const std::string &key, Value &result) = 0;
	virtual optional_ptr<ClientContext> TryGetClientContext() = 0;
	virtual optional_ptr<DatabaseInstance> TryGetDatabase() = 0;

	// The same, accepting an absent opener.
	static optional_ptr<ClientContext> TryGetClientContext(optional_ptr<FileOpener> opener);
	static optional_ptr<DatabaseInstance> TryGetDatabase(optional_ptr<FileOpener> opener);
	static SettingScope TryGetCurrentSetting(optional_ptr<FileOpener> opener, const std::string &key, Value &result);
};

} // namespace vellum
