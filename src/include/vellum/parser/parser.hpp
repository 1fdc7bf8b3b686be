#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

//! Turns SQL text into statements, one per statement in the text.
// Least form until the grammar and the transformer arrive: parsing reports
// that it is not implemented, so that callers fail loudly instead of seeing
// an empty list.
class Parser {
public:
	Parser() = default;

	//! The statements of the last parsed text, in order.
	vector<unique_ptr<SQLStatement>> statements;

public:
	//! Parses the text into `statements`.
	void ParseQuery(const std::string &query) {
		throw NotImplementedException("Parsing SQL text is not implemented yet");
	}
};

} // namespace vellum
