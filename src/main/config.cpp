#include "vellum/main/config.hpp"

#include "vellum/common/encryption_state.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"

namespace vellum {

Value DBConfig::GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value) {
	Value result;
	if (context.TryGetCurrentSetting(setting, result) != SettingScope::INVALID) {
		return result;
	}
	// A setting the connection did not set has the database's value.
	if (context.db && context.db->config.TryGetCurrentSetting(setting, result) != SettingScope::INVALID) {
		return result;
	}
	return Value(default_value);
}

DBConfig::DBConfig() : cast_functions(make_uniq<CastFunctionSet>(*this)) {
}

DBConfig::~DBConfig() = default;

DBConfig &DBConfig::GetConfig(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).config;
}

DBConfig &DBConfig::GetConfig(DatabaseInstance &db) {
	return db.config;
}

CastFunctionSet &DBConfig::GetCastFunctions() {
	return *cast_functions;
}

SettingScope DBConfig::TryGetCurrentSetting(const std::string &key, Value &result) const {
	auto entry = options.set_variables.find(key);
	if (entry == options.set_variables.end()) {
		return SettingScope::INVALID;
	}
	result = entry->second;
	return SettingScope::GLOBAL;
}

Value DBConfig::GetSettingInternal(const DBConfig &config, const char *setting, const char *default_value) {
	Value result;
	if (config.TryGetCurrentSetting(setting, result) != SettingScope::INVALID) {
		return result;
	}
	return Value(default_value);
}

} // namespace vellum
