#include "vellum/planner/bound_parameter_map.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"

namespace vellum {

BoundParameterMap::BoundParameterMap(case_insensitive_bound_parameter_data_t &parameter_data_p)
    : parameter_data(parameter_data_p) {}

LogicalType BoundParameterMap::GetReturnType(const std::string &identifier) {
	auto entry = parameter_data.find(identifier);
	if (entry == parameter_data.end()) {
		return LogicalTypeId::UNKNOWN;
	}
	return entry->second.return_type;
}

shared_ptr<BoundParameterData> BoundParameterMap::CreateOrGetData(const std::string &identifier) {
	auto entry = parameters.find(identifier);
	if (entry != parameters.end()) {
		return entry->second;
	}
	auto data = make_shared_ptr<BoundParameterData>(Value(LogicalType::SQLNULL), GetReturnType(identifier));
	CreateNewParameter(identifier, data);
	return data;
}

void BoundParameterMap::CreateNewParameter(const std::string &identifier, const shared_ptr<BoundParameterData> &data) {
	parameters.emplace(identifier, data);
}

unique_ptr<BoundParameterExpression> BoundParameterMap::BindParameterExpression(ParameterExpression &expr) {
	auto &identifier = expr.identifier;
	auto data = CreateOrGetData(identifier);
	auto bound_expr = make_uniq<BoundParameterExpression>(identifier);
	bound_expr->parameter_data = data;
	bound_expr->alias = expr.alias;

	auto data_type = data->return_type;
	auto supplied_type = GetReturnType(identifier);
	if (supplied_type.id() == LogicalTypeId::UNKNOWN && data_type.id() != LogicalTypeId::UNKNOWN) {
		// an earlier occurrence typed the parameter although no caller supplied a type: this
		// occurrence starts out untyped, so the statement must be bound again with the values
		rebind = true;
	}
	bound_expr->return_type = supplied_type;
	return bound_expr;
}

} // namespace vellum
