// Per-connection settings that store one field of the connection's settings record or client
// data.

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/settings.hpp"

namespace vellum {

// ---------------------------------------------------------------------------
// Flags and counts
// ---------------------------------------------------------------------------

void DebugForceExternalSetting::SetLocal(ClientContext &context, const Value &input) {
	ClientConfig::GetConfig(context).force_external = input.GetValue<bool>();
}

void DebugForceExternalSetting::ResetLocal(ClientContext &context) {
	ClientConfig::GetConfig(context).force_external = ClientConfig().force_external;
}

Value DebugForceExternalSetting::GetSetting(const ClientContext &context) {
	return Value::BOOLEAN(ClientConfig::GetConfig(context).force_external);
}

void ErrorsAsJSONSetting::SetLocal(ClientContext &context, const Value &input) {
	ClientConfig::GetConfig(context).errors_as_json = input.GetValue<bool>();
}

void ErrorsAsJSONSetting::ResetLocal(ClientContext &context) {
	ClientConfig::GetConfig(context).errors_as_json = ClientConfig().errors_as_json;
}

Value ErrorsAsJSONSetting::GetSetting(const ClientContext &context) {
	return Value::BOOLEAN(ClientConfig::GetConfig(context).errors_as_json);
}

void MaxExpressionDepthSetting::SetLocal(ClientContext &context, const Value &input) {
	ClientConfig::GetConfig(context).max_expression_depth = input.GetValue<uint64_t>();
}

void MaxExpressionDepthSetting::ResetLocal(ClientContext &context) {
	ClientConfig::GetConfig(context).max_expression_depth = ClientConfig().max_expression_depth;
}

Value MaxExpressionDepthSetting::GetSetting(const ClientContext &context) {
	return Value::UBIGINT(ClientConfig::GetConfig(context).max_expression_depth);
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

void HomeDirectorySetting::SetLocal(ClientContext &context, const Value &input) {
	auto &config = ClientConfig::GetConfig(context);
	if (input.IsNull()) {
		config.home_directory = std::string();
		return;
	}
	auto text = input.ToString();
	if (FileSystem::IsRemoteFile(text)) {
		throw InvalidInputException("Cannot set the home directory to a remote path");
	}
	config.home_directory = std::move(text);
}

void HomeDirectorySetting::ResetLocal(ClientContext &context) {
	ClientConfig::GetConfig(context).home_directory = ClientConfig().home_directory;
}

Value HomeDirectorySetting::GetSetting(const ClientContext &context) {
	return Value(ClientConfig::GetConfig(context).home_directory);
}

void ProfileOutputSetting::SetLocal(ClientContext &context, const Value &input) {
	ClientConfig::GetConfig(context).profile_output = input.ToString();
}

void ProfileOutputSetting::ResetLocal(ClientContext &context) {
	ClientConfig::GetConfig(context).profile_output = std::string();
}

Value ProfileOutputSetting::GetSetting(const ClientContext &context) {
	return Value(ClientConfig::GetConfig(context).profile_output);
}

void FileSearchPathSetting::SetLocal(ClientContext &context, const Value &input) {
	ClientData::Get(context).file_search_path = input.ToString();
}

void FileSearchPathSetting::ResetLocal(ClientContext &context) {
	ClientData::Get(context).file_search_path = std::string();
}

Value FileSearchPathSetting::GetSetting(const ClientContext &context) {
	return Value(ClientData::Get(context).file_search_path);
}

} // namespace vellum
