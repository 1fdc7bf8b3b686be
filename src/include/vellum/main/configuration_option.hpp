#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/setting_info.hpp"

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
struct DBConfig;

//! What an on-set callback of a generic option is told: the configuration being changed, the
//! running database (absent while a configuration is filled before start-up), the connection
//! of a SET statement and the scope.
struct SettingCallbackInfo {
	SettingCallbackInfo(DBConfig &config, optional_ptr<DatabaseInstance> db);
	SettingCallbackInfo(ClientContext &context, SetScope scope);

	DBConfig &config;
	optional_ptr<DatabaseInstance> db;
	optional_ptr<ClientContext> context;
	SetScope scope;
};

typedef void (*set_global_function_t)(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
typedef void (*set_local_function_t)(ClientContext &context, const Value &parameter);
typedef void (*reset_global_function_t)(optional_ptr<DatabaseInstance> db, DBConfig &config);
typedef void (*reset_local_function_t)(ClientContext &context);
typedef Value (*get_setting_function_t)(const ClientContext &context);
typedef void (*set_callback_t)(SettingCallbackInfo &info, Value &parameter);

//! One row of the option table. A row is generic exactly when `default_value` is set: it has
//! no handlers and keeps its values in the `set_variables` maps.
struct ConfigurationOption {
	const char *name;
	const char *description;
	//! The value's type in the grammar of DBConfig::ParseLogicalType.
	const char *parameter_type;
	set_global_function_t set_global;
	set_local_function_t set_local;
	reset_global_function_t reset_global;
	reset_local_function_t reset_local;
	get_setting_function_t get_setting;
	//! The scope of a generic option when a SET names none.
	SetScope default_scope;
	const char *default_value;
	set_callback_t set_callback;
};

//! A second name of an option.
struct ConfigurationAlias {
	const char *alias;
	idx_t option_index;
};

typedef void (*set_option_callback_t)(ClientContext &context, SetScope scope, Value &parameter);

//! An option registered by an extension while it loads.
struct ExtensionOption {
	ExtensionOption(std::string description, LogicalType type, set_option_callback_t set_function, Value default_value,
	                SetScope default_scope)
	    : description(std::move(description)), type(std::move(type)), set_function(set_function),
	      default_value(std::move(default_value)), default_scope(default_scope) {}

	std::string description;
	LogicalType type;
	set_option_callback_t set_function;
	//! NULL when the option has no default.
	Value default_value;
	SetScope default_scope;
};

} // namespace vellum
