// The settings of extension management: which extension files may load (unsigned ones, those
// of the community), autoloading and autoinstalling, repositories and the extension directory.
// The two load policies may only become stricter while the database runs.

#include "vellum/common/exception.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/settings.hpp"

namespace vellum {

// ---------------------------------------------------------------------------
// allow_unsigned_extensions: can be turned off, never on, while running
// ---------------------------------------------------------------------------

void AllowUnsignedExtensionsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                               const Value &input) {
	auto new_value = input.GetValue<bool>();
	if (db && new_value) {
		throw InvalidInputException("Cannot change allow_unsigned_extensions setting while database is running");
	}
	config.options.allow_unsigned_extensions = new_value;
}

void AllowUnsignedExtensionsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (db) {
		throw InvalidInputException("Cannot change allow_unsigned_extensions setting while database is running");
	}
	config.options.allow_unsigned_extensions = false;
}

Value AllowUnsignedExtensionsSetting::GetSetting(const ClientContext &context) {
	return Value::BOOLEAN(DBConfig::GetConfig(context).options.allow_unsigned_extensions);
}

// ---------------------------------------------------------------------------
// allow_community_extensions: can be switched off, never back on, while running
// ---------------------------------------------------------------------------

void AllowCommunityExtensionsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                                const Value &input) {
	auto new_value = input.GetValue<bool>();
	if (db && !config.options.allow_community_extensions) {
		if (new_value) {
			throw InvalidInputException("Cannot upgrade allow_community_extensions setting while database is running");
		}
		return;
	}
	config.options.allow_community_extensions = new_value;
}

void AllowCommunityExtensionsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (db && !config.options.allow_community_extensions) {
		throw InvalidInputException("Cannot upgrade allow_community_extensions setting while database is running");
	}
	config.options.allow_community_extensions = true;
}

Value AllowCommunityExtensionsSetting::GetSetting(const ClientContext &context) {
	return Value::BOOLEAN(DBConfig::GetConfig(context).options.allow_community_extensions);
}

// ---------------------------------------------------------------------------
// autoload_known_extensions, autoinstall_known_extensions
// ---------------------------------------------------------------------------

void AutoloadKnownExtensionsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                               const Value &input) {
	config.options.autoload_known_extensions = input.GetValue<bool>();
}

void AutoloadKnownExtensionsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.autoload_known_extensions = true;
}

Value AutoloadKnownExtensionsSetting::GetSetting(const ClientContext &context) {
	return Value::BOOLEAN(DBConfig::GetConfig(context).options.autoload_known_extensions);
}

void AutoinstallKnownExtensionsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                                  const Value &input) {
	config.options.autoinstall_known_extensions = input.GetValue<bool>();
}

void AutoinstallKnownExtensionsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.autoinstall_known_extensions = true;
}

Value AutoinstallKnownExtensionsSetting::GetSetting(const ClientContext &context) {
	return Value::BOOLEAN(DBConfig::GetConfig(context).options.autoinstall_known_extensions);
}

// ---------------------------------------------------------------------------
// Repositories and the extension directory
// ---------------------------------------------------------------------------

void AutoinstallExtensionRepositorySetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                                      const Value &input) {
	config.options.autoinstall_extension_repo = input.ToString();
}

void AutoinstallExtensionRepositorySetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.autoinstall_extension_repo = std::string();
}

Value AutoinstallExtensionRepositorySetting::GetSetting(const ClientContext &context) {
	return Value(DBConfig::GetConfig(context).options.autoinstall_extension_repo);
}

void CustomExtensionRepositorySetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                                 const Value &input) {
	config.options.custom_extension_repo = input.ToString();
}

void CustomExtensionRepositorySetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.custom_extension_repo = std::string();
}

Value CustomExtensionRepositorySetting::GetSetting(const ClientContext &context) {
	return Value(DBConfig::GetConfig(context).options.custom_extension_repo);
}

void ExtensionDirectorySetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	config.options.extension_directory = input.ToString();
}

void ExtensionDirectorySetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.extension_directory = std::string();
}

Value ExtensionDirectorySetting::GetSetting(const ClientContext &context) {
	return Value(DBConfig::GetConfig(context).options.extension_directory);
}

} // namespace vellum
