#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

struct ParserExtension;

//! How a text is parsed: filled by the client context from its settings and
//! carried by every transformer of the parse. Other callers use the defaults.
struct ParserOptions {
	//! When false the lexer folds unquoted identifiers to lower case.
	bool preserve_identifier_case = true;
	//! When true "/" is integer division.
	bool integer_division = false;
	//! The nesting limit of the transformer's depth budget.
	idx_t max_expression_depth = 1000;
	//! The registered parser extensions, tried when the grammar rejects a
	//! statement; owned by the database configuration. May be null.
	optional_ptr<const vector<ParserExtension>> extensions;
};

} // namespace vellum
