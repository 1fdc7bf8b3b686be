#include "vellum/main/config.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/encryption_state.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_file_path_manager.hpp"
#include "vellum/main/error_manager.hpp"
#include "vellum/main/extension_callback.hpp"
#include "vellum/main/http_util.hpp"
#include "vellum/main/replacement_scan.hpp"
#include "vellum/main/secret/secret_manager.hpp"
#include "vellum/parser/parser_extension.hpp"
#include "vellum/planner/collation_binding.hpp"
#include "vellum/planner/operator_extension.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/open_file_storage_extension.hpp"
#include "vellum/storage/storage_extension.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"

namespace vellum {

// ---------------------------------------------------------------------------
// Construction and comparison
// ---------------------------------------------------------------------------

DBConfig::DBConfig() {
	secret_manager = make_uniq<SecretManager>();
	storage_extensions["__open_file__"] = OpenFileStorageExtension::Create();
	http_util = make_shared_ptr<HTTPUtil>();
	cast_functions = make_uniq<CastFunctionSet>(*this);
	collation_bindings = make_uniq<CollationBinding>();
}

DBConfig::DBConfig(bool read_only) : DBConfig() {
	if (read_only) {
		options.access_mode = AccessMode::READ_ONLY;
	}
}

DBConfig::DBConfig(const case_insensitive_map_t<Value> &config_dict, bool read_only) : DBConfig(read_only) {
	SetOptionsByName(config_dict);
}

DBConfig::~DBConfig() = default;

bool DBConfigOptions::operator==(const DBConfigOptions &other) const {
	if (access_mode != other.access_mode || user_options.size() != other.user_options.size()) {
		return false;
	}
	for (auto &entry : other.user_options) {
		// Names are matched byte for byte: the same option written in another case differs.
		bool found = false;
		for (auto &own : user_options) {
			if (own.first == entry.first) {
				found = own.second == entry.second;
				break;
			}
		}
		if (!found) {
			return false;
		}
	}
	return true;
}

bool DBConfig::operator==(const DBConfig &other) const {
	return options == other.options;
}

bool DBConfig::operator!=(const DBConfig &other) const {
	return !(*this == other);
}

// ---------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------

DBConfig &DBConfig::GetConfig(ClientContext &context) {
	return context.db->config;
}

const DBConfig &DBConfig::GetConfig(const ClientContext &context) {
	return context.db->config;
}

DBConfig &DBConfig::GetConfig(DatabaseInstance &db) {
	return db.config;
}

const DBConfig &DBConfig::GetConfig(const DatabaseInstance &db) {
	return db.config;
}

DBConfig &DBConfig::Get(AttachedDatabase &db) {
	return db.GetDatabase().config;
}

CastFunctionSet &DBConfig::GetCastFunctions() {
	return *cast_functions;
}

CollationBinding &DBConfig::GetCollationBinding() {
	return *collation_bindings;
}

SettingCallbackInfo::SettingCallbackInfo(DBConfig &config, optional_ptr<DatabaseInstance> db)
    : config(config), db(db), scope(SetScope::GLOBAL) {}

SettingCallbackInfo::SettingCallbackInfo(ClientContext &context, SetScope scope)
    : config(DBConfig::GetConfig(context)), db(context.db.get()), context(&context), scope(scope) {}

// ---------------------------------------------------------------------------
// Reading settings
// ---------------------------------------------------------------------------

SettingScope DBConfig::TryGetCurrentSetting(const std::string &key, Value &result) const {
	auto entry = options.set_variables.find(key);
	if (entry != options.set_variables.end()) {
		result = entry->second;
		return SettingScope::GLOBAL;
	}
	auto option = GetOptionByName(key);
	if (!option || !option->default_value) {
		return SettingScope::INVALID;
	}
	auto parameter_type = ParseLogicalType(option->parameter_type);
	result = Value(option->default_value).DefaultCastAs(parameter_type);
	return SettingScope::GLOBAL;
}

Value DBConfig::GetSettingInternal(const DBConfig &config, const char *setting, const char *default_value) {
	Value result;
	if (config.TryGetCurrentSetting(setting, result) != SettingScope::INVALID) {
		return result;
	}
	return Value(default_value);
}

Value DBConfig::GetSettingInternal(const DatabaseInstance &db, const char *setting, const char *default_value) {
	return GetSettingInternal(db.config, setting, default_value);
}

Value DBConfig::GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value) {
	Value result;
	if (context.TryGetCurrentSetting(setting, result) != SettingScope::INVALID) {
		return result;
	}
	return Value(default_value);
}

} // namespace vellum
