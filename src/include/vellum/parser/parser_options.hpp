#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

struct ParserExtension;

//! How SQL text is parsed: identifier case, the meaning of "/", the nesting limit and the
//! parser extensions of the database.
struct ParserOptions {
	bool preserve_identifier_case = true;
	bool integer_division = false;
	idx_t max_expression_depth = 1000;
	const vector<ParserExtension> *extensions = nullptr;
};

} // namespace vellum
