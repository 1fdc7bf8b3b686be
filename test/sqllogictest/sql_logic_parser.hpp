//===----------------------------------------------------------------------===//
// Reads logic-test files into records.
//===----------------------------------------------------------------------===//

#pragma once

#include "sql_logic_record.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace vellum {

//! A malformed test file: the message names the file and line.
class SQLLogicParseError : public std::runtime_error {
public:
	using std::runtime_error::runtime_error;
};

class SQLLogicParser {
public:
	//! The name skipif/onlyif compare against.
	static constexpr const char *ENGINE_NAME = "vellum";

	//! Parses a whole file's text; `file_name` only appears in error messages.
	static std::vector<SQLLogicRecord> Parse(const std::string &text, const std::string &file_name);
	static std::vector<SQLLogicRecord> ParseFile(const std::string &path);
};

} // namespace vellum
