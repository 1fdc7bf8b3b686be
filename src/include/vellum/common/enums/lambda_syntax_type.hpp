#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The notation a lambda was written in. Persisted by value: never renumber.
enum class LambdaSyntaxType : uint8_t {
	//! Read from a persisted form that did not record the notation.
	SINGLE_ARROW_STORAGE = 0,
	//! x -> body
	SINGLE_ARROW = 1,
	//! lambda x: body
	LAMBDA_KEYWORD = 2
};

template <>
const char *EnumUtil::ToChars<LambdaSyntaxType>(LambdaSyntaxType value);
template <>
LambdaSyntaxType EnumUtil::FromString<LambdaSyntaxType>(const char *value);

} // namespace vellum
