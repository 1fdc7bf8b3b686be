#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parser_options.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

//! The single entry point through which SQL text becomes statements, one per statement in the
//! text.
// Least form until the grammar and the transformer arrive: parsing reports that it is not
// implemented, so that callers fail loudly instead of seeing an empty list.
class Parser {
public:
	explicit Parser(ParserOptions options = ParserOptions()) : options(options) {}

	//! The statements of the last parsed text, in text order, each with its own query text.
	vector<unique_ptr<SQLStatement>> statements;

public:
	//! Parses the text into `statements`.
	void ParseQuery(const std::string &query) {
		throw NotImplementedException("Parsing SQL text is not implemented yet");
	}

private:
	ParserOptions options;
};

} // namespace vellum
