#include "vellum/function/cast/cast_function_set.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/map_cast_info.hpp"
#include "vellum/function/cast_rules.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

namespace {

//! Far above every cost of the built-in rules, so that a candidate needing a conversion
//! into VARCHAR that only the old setting allows loses against every other candidate.
constexpr int64_t OLD_IMPLICIT_CAST_TO_VARCHAR_COST = 10000000000;

} // namespace

BindCastFunction::BindCastFunction(bind_cast_function_t function_p, unique_ptr<BindCastInfo> info_p)
    : function(function_p), info(std::move(info_p)) {}

MapCastNode::MapCastNode(BoundCastInfo stored_cast_p, int64_t implicit_cast_cost_p)
    : stored_cast(std::move(stored_cast_p)), bind_function(nullptr), implicit_cast_cost(implicit_cast_cost_p) {}

MapCastNode::MapCastNode(bind_cast_function_t bind_function_p, int64_t implicit_cast_cost_p)
    : stored_cast(nullptr), bind_function(bind_function_p), implicit_cast_cost(implicit_cast_cost_p) {}

BoundCastInfo BindCastInput::GetCastFunction(const LogicalType &source, const LogicalType &target) {
	GetCastFunctionInput input(context);
	input.query_location = query_location;
	return function_set.GetCastFunction(source, target, input);
}

CastFunctionSet::CastFunctionSet() {
	bind_functions.emplace_back(DefaultCasts::GetDefaultCastFunction);
}

CastFunctionSet::CastFunctionSet(DBConfig &config_p) : CastFunctionSet() {
	config = &config_p;
}

CastFunctionSet::~CastFunctionSet() = default;

CastFunctionSet &CastFunctionSet::Get(ClientContext &context) {
	return DBConfig::GetConfig(context).GetCastFunctions();
}

CastFunctionSet &CastFunctionSet::Get(DatabaseInstance &db) {
	return DBConfig::GetConfig(db).GetCastFunctions();
}

BoundCastInfo CastFunctionSet::GetCastFunction(const LogicalType &source, const LogicalType &target,
                                               GetCastFunctionInput &get_input) {
	if (source == target) {
		return DefaultCasts::NopCast;
	}
	// Newest first: the registered casts (appended last) shadow the default dispatch.
	for (idx_t i = bind_functions.size(); i > 0; i--) {
		auto &bind_function = bind_functions[i - 1];
		BindCastInput input(*this, bind_function.info.get(), get_input.context);
		input.query_location = get_input.query_location;
		auto result = bind_function.function(input, source, target);
		if (result.function) {
			return result;
		}
	}
	// Binding never fails for want of a cast: NULLs convert, other values fail when run.
	return DefaultCasts::TryVectorNullCast;
}

int64_t CastFunctionSet::ImplicitCastCost(optional_ptr<ClientContext> context, const LogicalType &source,
                                          const LogicalType &target) {
	if (map_info) {
		auto entry = map_info->GetEntry(source, target);
		if (entry) {
			return entry->implicit_cast_cost;
		}
	}
	auto cost = CastRules::ImplicitCast(source, target);
	if (cost >= 0) {
		return cost;
	}
	if (source.id() == LogicalTypeId::BLOB || target.id() != LogicalTypeId::VARCHAR) {
		return cost;
	}
	Value old_implicit_casting;
	if (context) {
		old_implicit_casting = DBConfig::GetSettingInternal(*context, "old_implicit_casting", "false");
	} else if (config) {
		old_implicit_casting = DBConfig::GetSettingInternal(*config, "old_implicit_casting", "false");
	} else {
		return cost;
	}
	// Converted through the BOOLEAN cast, so that a setting stored as text ("true") reads
	// the same as one stored as a BOOLEAN.
	if (old_implicit_casting.DefaultCastAs(LogicalType::BOOLEAN).GetValue<bool>()) {
		return OLD_IMPLICIT_CAST_TO_VARCHAR_COST;
	}
	return cost;
}

int64_t CastFunctionSet::ImplicitCastCost(ClientContext &context, const LogicalType &source,
                                          const LogicalType &target) {
	return Get(context).ImplicitCastCost(&context, source, target);
}

int64_t CastFunctionSet::ImplicitCastCost(DatabaseInstance &db, const LogicalType &source, const LogicalType &target) {
	return Get(db).ImplicitCastCost(nullptr, source, target);
}

void CastFunctionSet::RegisterCastFunction(const LogicalType &source, const LogicalType &target, MapCastNode node) {
	if (!map_info) {
		auto info = make_uniq<MapCastInfo>();
		map_info = info.get();
		bind_functions.emplace_back(MapCastFunction, std::move(info));
	}
	map_info->AddEntry(source, target, std::move(node));
}

void CastFunctionSet::RegisterCastFunction(const LogicalType &source, const LogicalType &target, BoundCastInfo function,
                                           int64_t implicit_cast_cost) {
	RegisterCastFunction(source, target, MapCastNode(std::move(function), implicit_cast_cost));
}

void CastFunctionSet::RegisterCastFunction(const LogicalType &source, const LogicalType &target,
                                           bind_cast_function_t bind_function, int64_t implicit_cast_cost) {
	RegisterCastFunction(source, target, MapCastNode(bind_function, implicit_cast_cost));
}

} // namespace vellum
