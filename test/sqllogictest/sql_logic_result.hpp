//===----------------------------------------------------------------------===//
// Compares the rows a query returned with the rows a test expects.
//===----------------------------------------------------------------------===//

#pragma once

#include "sql_logic_record.hpp"

#include <map>
#include <string>
#include <vector>

namespace vellum {

class Value;

//! A query's result as text, row by row.
using SQLLogicRows = std::vector<std::vector<std::string>>;

class SQLLogicResult {
public:
	//! The text of one value in a column of type letter `column_type`: NULL as "NULL", the empty
	//! string as "(empty)", I columns as integers, R columns with three decimals.
	static std::string FormatValue(const Value &value, char column_type);
	//! Lowercase hex MD5 of the values, each followed by a line end.
	static std::string HashValues(const std::vector<std::string> &values);

	//! Orders rows or values as the record's sort mode says and flattens them.
	static std::vector<std::string> SortedValues(const SQLLogicRecord &record, SQLLogicRows rows);

	//! Whether `rows` satisfy the record's expected lines; on failure `message` says why. Results
	//! with more values than `hash_threshold` may be given as "N values hashing to <md5>". A
	//! labelled result must equal every earlier result of the same label (kept in `labels`).
	static bool Compare(const SQLLogicRecord &record, const SQLLogicRows &rows, uint64_t hash_threshold,
	                    std::map<std::string, std::string> &labels, std::string &message);
};

} // namespace vellum
