#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

namespace vellum {

//! Registers a table function set; internal, in schema "main".
struct CreateTableFunctionInfo : public CreateFunctionInfo {
	//! The set's name; every overload is given that name.
	explicit CreateTableFunctionInfo(TableFunctionSet set);
	explicit CreateTableFunctionInfo(TableFunction function);

	TableFunctionSet functions;

public:
	unique_ptr<CreateInfo> Copy() const override;
	//! Adds this record's overloads (only them) to an existing entry of the name.
	unique_ptr<AlterInfo> GetAlterInfo() const override;
};

} // namespace vellum
