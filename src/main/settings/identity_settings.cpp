// The settings that fix how a database is opened and which API uses it; both are frozen once
// the database runs.

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/settings.hpp"

namespace vellum {

std::string GetDefaultUserAgent() {
	return StringUtil::Format("vellum/%s(%s)", Vellum::LibraryVersion(), Vellum::Platform());
}

// ---------------------------------------------------------------------------
// access_mode
// ---------------------------------------------------------------------------

bool AccessModeSetting::OnGlobalSet(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	if (db) {
		throw InvalidInputException("Cannot change access_mode setting while database is running - it must be set "
		                            "when opening or attaching the database");
	}
	return true;
}

void AccessModeSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	if (!OnGlobalSet(db, config, input)) {
		return;
	}
	auto text = StringUtil::Upper(input.ToString());
	config.options.access_mode = EnumUtil::FromString<AccessMode>(text.c_str());
}

void AccessModeSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.access_mode = DBConfigOptions().access_mode;
}

Value AccessModeSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value(StringUtil::Lower(EnumUtil::ToChars<AccessMode>(config.options.access_mode)));
}

// ---------------------------------------------------------------------------
// vellum_api
// ---------------------------------------------------------------------------

void VellumAPISetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	if (db) {
		throw InvalidInputException("Cannot change vellum_api setting while database is running");
	}
	config.options.vellum_api = input.ToString();
}

void VellumAPISetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (db) {
		throw InvalidInputException("Cannot change vellum_api setting while database is running");
	}
	config.options.vellum_api = GetDefaultUserAgent();
}

Value VellumAPISetting::GetSetting(const ClientContext &context) {
	return Value(DBConfig::GetConfig(context).options.vellum_api);
}

} // namespace vellum
