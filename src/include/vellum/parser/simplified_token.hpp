#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>

namespace vellum {

//! The highlighting category of a token.
enum class SimplifiedTokenType : uint8_t {
	SIMPLIFIED_TOKEN_IDENTIFIER = 0,
	SIMPLIFIED_TOKEN_NUMERIC_CONSTANT = 1,
	SIMPLIFIED_TOKEN_STRING_CONSTANT = 2,
	SIMPLIFIED_TOKEN_OPERATOR = 3,
	SIMPLIFIED_TOKEN_KEYWORD = 4,
	//! Made only for error messages.
	SIMPLIFIED_TOKEN_COMMENT = 5,
	//! Made only for error messages.
	SIMPLIFIED_TOKEN_ERROR = 6
};

//! A token for syntax highlighting; it extends to the start of the next one.
struct SimplifiedToken {
	SimplifiedTokenType type;
	//! Byte offset of the token's first byte.
	idx_t start;
};

} // namespace vellum
