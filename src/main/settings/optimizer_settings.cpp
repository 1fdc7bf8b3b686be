// Settings of the optimizer.

#include "vellum/common/enums/optimizer_type.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/settings.hpp"

#include <set>

namespace vellum {

void DisabledOptimizersSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                          const Value &input) {
	// parsed completely before the set changes, so that an unknown name leaves it untouched
	std::set<OptimizerType> disabled;
	for (auto &entry : StringUtil::Split(input.ToString(), ',')) {
		auto name = StringUtil::Lower(entry);
		StringUtil::Trim(name);
		if (name.empty()) {
			continue;
		}
		disabled.insert(OptimizerTypeFromString(name));
	}
	config.options.disabled_optimizers = std::move(disabled);
}

void DisabledOptimizersSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.disabled_optimizers = DBConfigOptions().disabled_optimizers;
}

Value DisabledOptimizersSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	std::string result;
	for (auto type : config.options.disabled_optimizers) {
		if (!result.empty()) {
			result += ",";
		}
		result += OptimizerTypeToString(type);
	}
	return Value(result);
}

} // namespace vellum
