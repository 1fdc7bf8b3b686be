#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

namespace vellum {

//! Registers an aggregate function set; internal, in schema "main".
struct CreateAggregateFunctionInfo : public CreateFunctionInfo {
	//! The set's name; every overload is given that name.
	explicit CreateAggregateFunctionInfo(AggregateFunctionSet set);
	explicit CreateAggregateFunctionInfo(AggregateFunction function);

	AggregateFunctionSet functions;

public:
	unique_ptr<CreateInfo> Copy() const override;
};

} // namespace vellum
