#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/enums/thread_pin_mode.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/serialization_compatibility.hpp"
#include "vellum/main/setting_info.hpp"

#include <string>

namespace vellum {

class CastFunctionSet;
class ClientContext;
class DatabaseInstance;
class OperatorExtension;
class Value;

//! The plain record of the database-wide option values.
struct DBConfigOptions {
	//! Database-wide values of options without a handler of their own, by name.
	case_insensitive_map_t<Value> set_variables;
	//! The `threads` setting: all threads that work on tasks, external ones included; all
	//! bits set until the database chooses the machine's default.
	idx_t maximum_threads = DConstants::INVALID_INDEX;
	//! The `external_threads` setting: threads of the clients and of the embedding program.
	idx_t external_threads = 1;
	//! The `pin_threads` setting.
	ThreadPinMode pin_threads = ThreadPinMode::AUTO;
	//! The `scheduler_process_partial` setting: run tasks in slices so that queries take turns.
	bool scheduler_process_partial = false;
	//! The `allocator_flush_threshold` setting, in bytes.
	idx_t allocator_flush_threshold = 134217728;
	//! The `allocator_background_threads` setting.
	bool allocator_background_threads = false;
	//! The oldest reader that serialized plans and storage must suit; `manually_set` when the
	//! user chose it.
	SerializationCompatibility serialization_compatibility = SerializationCompatibility::Default();
};

//! Database-wide configuration.
//!
//! This holds only the operations that the code built so far calls.
struct DBConfig {
	//! A configuration with every option at its default and its own cast function set.
	DBConfig();
	~DBConfig();

	DBConfigOptions options;
	//! Operator extensions in registration order; they may plan statements the binder cannot.
	vector<unique_ptr<OperatorExtension>> operator_extensions;

	//! The configuration of the context's database; InternalException without a database.
	static DBConfig &GetConfig(ClientContext &context);
	static DBConfig &GetConfig(DatabaseInstance &db);
	//! The casts of this database, made in the constructor.
	CastFunctionSet &GetCastFunctions();
	//! The database-wide value of a setting: GLOBAL when set, INVALID (and `result`
	//! untouched) otherwise.
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) const;
	//! The database-wide value of a setting; a VARCHAR holding `default_value` when it has
	//! none.
	static Value GetSettingInternal(const DBConfig &config, const char *setting, const char *default_value);
	//! The current value of a setting for the connection; a VARCHAR holding
	//! `default_value` when the setting is not found.
	static Value GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value);

private:
	unique_ptr<CastFunctionSet> cast_functions;
};

} // namespace vellum
