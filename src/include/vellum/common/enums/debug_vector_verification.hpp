#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! The debugging transformations of the setting `debug_verify_vector`. The expression
//! executor acts on DICTIONARY_EXPRESSION and VARIANT_VECTOR; the planner wraps a plan's root
//! in a vector-verifying operator for the operator modes.
enum class DebugVectorVerification : uint8_t {
	NONE = 0,
	DICTIONARY_EXPRESSION = 1,
	DICTIONARY_OPERATOR = 2,
	CONSTANT_OPERATOR = 3,
	SEQUENCE_OPERATOR = 4,
	NESTED_SHUFFLE = 5,
	VARIANT_VECTOR = 6
};

template <>
const char *EnumUtil::ToChars<DebugVectorVerification>(DebugVectorVerification value);
template <>
DebugVectorVerification EnumUtil::FromString<DebugVectorVerification>(const char *value);

} // namespace vellum
