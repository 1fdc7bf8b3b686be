#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

namespace vellum {

//! Registers a scalar function set; internal, in schema "main".
struct CreateScalarFunctionInfo : public CreateFunctionInfo {
	//! The set's name; every overload is given that name.
	explicit CreateScalarFunctionInfo(ScalarFunctionSet set);
	explicit CreateScalarFunctionInfo(ScalarFunction function);

	ScalarFunctionSet functions;

public:
	unique_ptr<CreateInfo> Copy() const override;
	//! Adds this record's overloads to an existing entry of the name.
	unique_ptr<AlterInfo> GetAlterInfo() const override;
};

} // namespace vellum
