#pragma once

#include "vellum/function/scalar_function.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"

#include <string>

namespace vellum {

//! Registers a collation with the function that applies it; always internal,
//! in schema "main"; it has no SQL form.
struct CreateCollationInfo : public CreateInfo {
	CreateCollationInfo(std::string name, ScalarFunction function, bool combinable, bool not_required_for_equality);

	std::string name;
	ScalarFunction function;
	//! The collation may be combined with other collations.
	bool combinable;
	//! Equality comparisons need not apply the collation.
	bool not_required_for_equality;

public:
	unique_ptr<CreateInfo> Copy() const override;
};

} // namespace vellum
