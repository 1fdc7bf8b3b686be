#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

namespace vellum {

//! Registers a PRAGMA function set; internal, in schema "main".
struct CreatePragmaFunctionInfo : public CreateFunctionInfo {
	explicit CreatePragmaFunctionInfo(PragmaFunction function);
	//! The name is taken as given; the overloads keep their own names.
	CreatePragmaFunctionInfo(std::string name, PragmaFunctionSet functions);

	PragmaFunctionSet functions;

public:
	unique_ptr<CreateInfo> Copy() const override;
};

} // namespace vellum
