#pragma once

#include "vellum/common/file_opener.hpp"

namespace vellum {

//! The file opener of one connection: settings as the connection sees them. Lives in the
//! connection's client data and never outlives it.
class ClientContextFileOpener : public FileOpener {
public:
	explicit ClientContextFileOpener(ClientContext &context);

	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) override;
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result, FileOpenerInfo &info) override;
	optional_ptr<ClientContext> TryGetClientContext() override;
	optional_ptr<DatabaseInstance> TryGetDatabase() override;
	shared_ptr<HTTPUtil> &GetHTTPUtil() override;
	Logger &GetLogger() override;

private:
	ClientContext &context;
};

} // namespace vellum
