#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/expression.hpp"

#include <string>

namespace vellum {

//! The result of binding one expression: the bound expression, or the error that travels up to
//! the root of the expression instead of being thrown at once.
struct BindResult {
	BindResult() = default;
	explicit BindResult(unique_ptr<Expression> expression) : expression(std::move(expression)) {}
	explicit BindResult(ErrorData error) : error(std::move(error)) {}
	//! A BINDER error with the message.
	explicit BindResult(const std::string &message) : error(ExceptionType::BINDER, message) {}

	unique_ptr<Expression> expression;
	ErrorData error;

	bool HasError() const { return error.HasError(); }
};

} // namespace vellum
