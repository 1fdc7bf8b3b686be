#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"

#include <string>

namespace vellum {

//! The documentation of one overload of a function.
struct FunctionDescription {
	vector<LogicalType> parameter_types;
	vector<std::string> parameter_names;
	std::string description;
	vector<std::string> examples;
	vector<std::string> categories;
};

//! The base of the records that create functions and macros: the name under
//! which the catalog keeps the whole overload set.
struct CreateFunctionInfo : public CreateInfo {
	CreateFunctionInfo(CatalogType type, std::string schema = "main");
	~CreateFunctionInfo() override;

	std::string name;
	//! The function this one is an alias of; empty for a function in its own right.
	std::string alias_of;
	//! Documentation per overload.
	vector<FunctionDescription> descriptions;

public:
	//! The base fields, then name, alias_of and descriptions.
	void CopyFunctionProperties(CreateFunctionInfo &other) const;
};

} // namespace vellum
