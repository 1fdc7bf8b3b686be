#include "vellum/execution/operator/helper/physical_set.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/configuration_option.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

namespace {

//! AUTOMATIC becomes the scope the option's setters allow: the connection's first.
SetScope ResolveScope(const ConfigurationOption &option, SetScope scope) {
	if (scope != SetScope::AUTOMATIC) {
		return scope;
	}
	if (option.set_local) {
		return SetScope::SESSION;
	}
	if (option.set_global) {
		return SetScope::GLOBAL;
	}
	return option.default_scope;
}

} // namespace

PhysicalSet::PhysicalSet(PhysicalPlan &physical_plan, std::string name_p, Value value_p, SetScope scope_p,
                         idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), name(std::move(name_p)),
      value(std::move(value_p)), scope(scope_p) {}

void PhysicalSet::SetGenericVariable(ClientContext &context, const std::string &name, SetScope scope, Value value) {
	if (scope == SetScope::GLOBAL) {
		DBConfig::GetConfig(context).SetOption(name, std::move(value));
	} else {
		ClientConfig::GetConfig(context).set_variables[name] = std::move(value);
	}
}

void PhysicalSet::SetExtensionVariable(ClientContext &context, ExtensionOption &option, const std::string &name,
                                       SetScope scope, const Value &value) {
	auto target_value = value.CastAs(context, option.type);
	if (option.set_function) {
		option.set_function(context, scope, target_value);
	}
	if (scope == SetScope::AUTOMATIC) {
		scope = option.default_scope;
	}
	SetGenericVariable(context, name, scope, std::move(target_value));
}

ExtensionOption &PhysicalSet::GetExtensionOption(ClientContext &context, const std::string &name) {
	auto &config = DBConfig::GetConfig(context);
	auto entry = config.extension_parameters.find(name);
	if (entry != config.extension_parameters.end()) {
		return entry->second;
	}
	// Extensions cannot be loaded for a setting yet: name the closest settings instead.
	auto candidates = DBConfig::GetOptionNames();
	for (auto &option : config.extension_parameters) {
		candidates.push_back(option.first);
	}
	throw CatalogException::MissingEntry("configuration parameter", name, candidates);
}

SourceResultType PhysicalSet::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	auto &client = context.client;
	auto &config = DBConfig::GetConfig(client);
	// a locked configuration refuses even names that do not exist
	config.CheckLock(name);
	auto option = DBConfig::GetOptionByName(name);
	if (!option) {
		SetExtensionVariable(client, GetExtensionOption(client, name), name, scope, value);
		return SourceResultType::FINISHED;
	}
	auto resolved_scope = ResolveScope(*option, scope);
	auto cast_value = value.CastAs(client, DBConfig::ParseLogicalType(option->parameter_type));
	if (option->default_value) {
		if (option->set_callback) {
			SettingCallbackInfo info(client, resolved_scope);
			option->set_callback(info, cast_value);
		}
		SetGenericVariable(client, option->name, resolved_scope, std::move(cast_value));
		return SourceResultType::FINISHED;
	}
	switch (resolved_scope) {
	case SetScope::SESSION:
		if (!option->set_local) {
			throw CatalogException("option \"%s\" cannot be set locally", name);
		}
		option->set_local(client, cast_value);
		break;
	case SetScope::GLOBAL:
		if (!option->set_global) {
			throw CatalogException("option \"%s\" cannot be set globally", name);
		}
		config.SetOption(&DatabaseInstance::GetDatabase(client), *option, cast_value);
		break;
	default:
		throw InternalException("Unsupported SetScope for variable");
	}
	return SourceResultType::FINISHED;
}

PhysicalReset::PhysicalReset(PhysicalPlan &physical_plan, std::string name_p, SetScope scope_p,
                             idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), name(std::move(name_p)),
      scope(scope_p) {}

void PhysicalReset::ResetExtensionVariable(ClientContext &context, DBConfig &config, ExtensionOption &option) const {
	if (option.set_function) {
		auto default_value = option.default_value;
		option.set_function(context, scope, default_value);
	}
	if (scope == SetScope::GLOBAL) {
		config.ResetOption(name);
	} else {
		ClientConfig::GetConfig(context).set_variables[name] = option.default_value;
	}
}

SourceResultType PhysicalReset::GetData(ExecutionContext &context, DataChunk &chunk,
                                        OperatorSourceInput &input) const {
	auto &client = context.client;
	if (scope == SetScope::VARIABLE) {
		ClientConfig::GetConfig(client).ResetUserVariable(name);
		return SourceResultType::FINISHED;
	}
	auto &config = DBConfig::GetConfig(client);
	config.CheckLock(name);
	auto option = DBConfig::GetOptionByName(name);
	if (!option) {
		ResetExtensionVariable(client, config, PhysicalSet::GetExtensionOption(client, name));
		return SourceResultType::FINISHED;
	}
	auto resolved_scope = ResolveScope(*option, scope);
	if (option->default_value) {
		if (option->set_callback) {
			SettingCallbackInfo info(client, resolved_scope);
			auto reset_value =
			    Value(option->default_value).CastAs(client, DBConfig::ParseLogicalType(option->parameter_type));
			option->set_callback(info, reset_value);
		}
		if (resolved_scope == SetScope::SESSION) {
			ClientConfig::GetConfig(client).set_variables.erase(option->name);
		} else {
			config.ResetGenericOption(option->name);
		}
		return SourceResultType::FINISHED;
	}
	switch (resolved_scope) {
	case SetScope::GLOBAL:
		if (!option->set_global) {
			throw CatalogException("option \"%s\" cannot be reset globally", name);
		}
		config.ResetOption(&DatabaseInstance::GetDatabase(client), *option);
		break;
	case SetScope::SESSION:
		if (!option->reset_local) {
			throw CatalogException("option \"%s\" cannot be reset locally", name);
		}
		option->reset_local(client);
		break;
	default:
		throw InternalException("Unsupported SetScope for variable");
	}
	return SourceResultType::FINISHED;
}

namespace {

class SetVariableGlobalState : public GlobalSinkState {
public:
	bool is_set = false;
};

} // namespace

PhysicalSetVariable::PhysicalSetVariable(PhysicalPlan &physical_plan, std::string name_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), name(std::move(name_p)) {}

SourceResultType PhysicalSetVariable::GetData(ExecutionContext &context, DataChunk &chunk,
                                              OperatorSourceInput &input) const {
	return SourceResultType::FINISHED;
}

unique_ptr<GlobalSinkState> PhysicalSetVariable::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<SetVariableGlobalState>();
}

SinkResultType PhysicalSetVariable::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &state = input.global_state.Cast<SetVariableGlobalState>();
	if (chunk.RowCount() != 1 || state.is_set) {
		throw InvalidInputException("PhysicalSetVariable can only handle a single value");
	}
	ClientConfig::GetConfig(context.client).SetUserVariable(name, chunk.GetValue(0, 0));
	state.is_set = true;
	return SinkResultType::NEED_MORE_INPUT;
}

} // namespace vellum
