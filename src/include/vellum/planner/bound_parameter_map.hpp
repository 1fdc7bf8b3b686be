#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/serializer/serialization_data.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <string>

namespace vellum {

class BoundParameterExpression;
class ParameterExpression;

//! The prepared-statement parameters of one planning run: one shared BoundParameterData per
//! identifier (case-insensitive), which every occurrence of the parameter binds to. It notices
//! when an occurrence is bound while the shared data already has a type that no caller
//! supplied; the statement must then be bound again before it runs. Lives for one planning run
//! on the planning thread.
class BoundParameterMap {
public:
	//! `parameter_data`, the values and types the caller supplied, must outlive the map.
	explicit BoundParameterMap(case_insensitive_bound_parameter_data_t &parameter_data);

	//! Set when the statement must be bound again; only ever goes from false to true.
	bool rebind = false;

public:
	//! The supplied type of the identifier, or UNKNOWN.
	LogicalType GetReturnType(const std::string &identifier);
	//! The identifier's shared data, created (NULL value, supplied type or UNKNOWN) when new.
	shared_ptr<BoundParameterData> CreateOrGetData(const std::string &identifier);
	//! Enters the data unless the identifier is already there.
	void CreateNewParameter(const std::string &identifier, const shared_ptr<BoundParameterData> &data);
	//! The bound occurrence of the parameter, typed with the supplied type (UNKNOWN without one).
	unique_ptr<BoundParameterExpression> BindParameterExpression(ParameterExpression &expr);

	bound_parameter_map_t &GetParameters() { return parameters; }
	optional_ptr<bound_parameter_map_t> GetParametersPtr() { return &parameters; }
	case_insensitive_bound_parameter_data_t &GetParameterData() { return parameter_data; }

private:
	bound_parameter_map_t parameters;
	case_insensitive_bound_parameter_data_t &parameter_data;
};

} // namespace vellum
