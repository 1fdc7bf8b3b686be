#pragma once

#include "vellum/common/types.hpp"

#include <string>

namespace vellum {

//! A bound, typed expression. Only what the cast error reporting reads exists so far:
//! the alias (empty when the expression has none) and the result type. The full class,
//! its base class and its subclasses replace this when expression binding is built.
class Expression {
public:
	Expression() = default;
	explicit Expression(LogicalType return_type_p) : return_type(std::move(return_type_p)) {}
	virtual ~Expression() = default;

	//! The name the query gave the expression, or empty.
	std::string alias;
	//! The type of the expression's result.
	LogicalType return_type;
};

} // namespace vellum
