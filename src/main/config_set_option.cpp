// Writing option values into a configuration: by row, by name, for extension options, and the
// configuration lock.

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"

namespace vellum {

void DBConfig::SetOption(optional_ptr<DatabaseInstance> db, const ConfigurationOption &option, const Value &value) {
	std::lock_guard<std::mutex> guard(config_lock);
	auto parameter_type = ParseLogicalType(option.parameter_type);
	auto input = value.DefaultCastAs(parameter_type, false);
	if (option.default_value) {
		// A generic option: an earlier value of the name is kept.
		if (option.set_callback) {
			SettingCallbackInfo info(*this, db);
			option.set_callback(info, input);
		}
		options.set_variables.emplace(option.name, std::move(input));
		return;
	}
	if (!option.set_global) {
		throw InvalidInputException("Could not set option \"%s\" as a global option", option.name);
	}
	option.set_global(db, *this, input);
}

void DBConfig::SetOption(const ConfigurationOption &option, const Value &value) {
	SetOption(nullptr, option, value);
}

void DBConfig::SetOption(const std::string &name, Value value) {
	std::lock_guard<std::mutex> guard(config_lock);
	options.set_variables[name] = std::move(value);
}

void DBConfig::SetOptionByName(const std::string &name, const Value &value) {
	if (is_user_config) {
		options.user_options[name] = value;
	}
	auto option = GetOptionByName(name);
	if (option) {
		SetOption(*option, value);
		return;
	}
	auto extension_option = extension_parameters.find(name);
	if (extension_option != extension_parameters.end()) {
		SetOption(name, value.DefaultCastAs(extension_option->second.type, false));
		return;
	}
	// Kept for an extension that registers the option while it loads.
	options.unrecognized_options[name] = value;
}

void DBConfig::SetOptionsByName(const case_insensitive_map_t<Value> &values) {
	for (auto &entry : values) {
		SetOptionByName(entry.first, entry.second);
	}
}

void DBConfig::AddExtensionOption(const std::string &name, std::string description, LogicalType parameter,
                                  const Value &default_value, set_option_callback_t function, SetScope default_scope) {
	extension_parameters.emplace(
	    name, ExtensionOption(std::move(description), std::move(parameter), function, default_value, default_scope));
	auto unrecognized = options.unrecognized_options.find(name);
	if (unrecognized != options.unrecognized_options.end()) {
		// A value given at open time before the extension was loaded, taken unconverted.
		options.set_variables[name] = unrecognized->second;
		options.unrecognized_options.erase(unrecognized);
	}
	if (!default_value.IsNull() && options.set_variables.find(name) == options.set_variables.end()) {
		options.set_variables[name] = default_value;
	}
}

void DBConfig::ResetOption(optional_ptr<DatabaseInstance> db, const ConfigurationOption &option) {
	std::lock_guard<std::mutex> guard(config_lock);
	if (option.default_value) {
		options.set_variables.erase(option.name);
		return;
	}
	if (!option.reset_global) {
		throw InternalException("Could not reset option \"%s\" as a global option", option.name);
	}
	option.reset_global(db, *this);
}

void DBConfig::ResetOption(const std::string &name) {
	std::lock_guard<std::mutex> guard(config_lock);
	auto &extension_option = extension_parameters.find(name)->second;
	if (extension_option.default_value.IsNull()) {
		options.set_variables.erase(name);
	} else {
		options.set_variables[name] = extension_option.default_value;
	}
}

void DBConfig::ResetGenericOption(const std::string &name) {
	std::lock_guard<std::mutex> guard(config_lock);
	options.set_variables.erase(name);
}

void DBConfig::CheckLock(const std::string &name) {
	if (!options.lock_configuration) {
		return;
	}
	// The search path stays changeable on a locked configuration.
	if (StringUtil::CIEquals(name, "schema") || StringUtil::CIEquals(name, "search_path")) {
		return;
	}
	throw InvalidInputException("Cannot change configuration option \"%s\" - the configuration has been locked", name);
}

} // namespace vellum
