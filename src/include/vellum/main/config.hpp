#pragma once

#include <string>

namespace vellum {

class ClientContext;
class Value;

//! Database-wide configuration.
//!
//! This holds only the operations that the code built so far calls.
struct DBConfig {
	//! The current value of a setting for the connection; a VARCHAR holding
	//! `default_value` when the setting is not found.
	static Value GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value);
};

} // namespace vellum
