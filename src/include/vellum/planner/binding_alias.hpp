#pragma once

#include "vellum/common/exception.hpp"

#include <string>
#include <utility>

namespace vellum {

//! The name under which a binding of the bind context is referenced: catalog,
//! schema and alias. Set when the alias is not empty.
// Least form for the syntax tree's column references: the binder's own
// version adds matching, comparison, printing and the catalog-entry form.
class BindingAlias {
public:
	BindingAlias() = default;
	explicit BindingAlias(std::string alias) : alias(std::move(alias)) {}
	BindingAlias(std::string schema, std::string alias) : schema(std::move(schema)), alias(std::move(alias)) {}
	BindingAlias(std::string catalog, std::string schema, std::string alias)
	    : catalog(std::move(catalog)), schema(std::move(schema)), alias(std::move(alias)) {}

	//! Empty when not given.
	std::string catalog;
	//! Empty when not given.
	std::string schema;
	std::string alias;

public:
	bool IsSet() const { return !alias.empty(); }
	//! InternalException when the alias is not set.
	const std::string &GetAlias() const {
		if (!IsSet()) {
			throw InternalException("Calling BindingAlias::GetAlias on a non-set alias");
		}
		return alias;
	}
};

} // namespace vellum
