#pragma once

#include "vellum/common/file_opener.hpp"

namespace vellum {

//! The file opener of a database without a connection: settings come from the database alone.
class DatabaseFileOpener : public FileOpener {
public:
	explicit DatabaseFileOpener(DatabaseInstance &db);

	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) override;
	optional_ptr<ClientContext> TryGetClientContext() override;
	optional_ptr<DatabaseInstance> TryGetDatabase() override;
	shared_ptr<HTTPUtil> &GetHTTPUtil() override;
	Logger &GetLogger() override;

private:
	DatabaseInstance &db;
};

} // namespace vellum
