#include "vellum/main/config.hpp"

#include "vellum/common/types/value.hpp"
#include "vellum/main/client_context.hpp"

namespace vellum {

Value DBConfig::GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value) {
	Value result;
	if (context.TryGetCurrentSetting(setting, result) != SettingScope::INVALID) {
		return result;
	}
	return Value(default_value);
}

} // namespace vellum
