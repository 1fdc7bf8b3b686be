#pragma once

#include "vellum/function/copy_function.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"

#include <string>

namespace vellum {

//! Registers a COPY format; internal, in schema "main".
struct CreateCopyFunctionInfo : public CreateInfo {
	explicit CreateCopyFunctionInfo(CopyFunction function);

	//! The format's name.
	std::string name;
	CopyFunction function;

public:
	unique_ptr<CreateInfo> Copy() const override;
};

} // namespace vellum
