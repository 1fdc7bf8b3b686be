//===----------------------------------------------------------------------===//
// The records of a logic-test file, after loops are expanded.
//===----------------------------------------------------------------------===//

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vellum {

enum class SQLLogicRecordType : uint8_t {
	STATEMENT,
	QUERY,
	HASH_THRESHOLD,
	HALT,
	RESTART,
	REQUIRE,
	MODE_SKIP,
	MODE_UNSKIP
};

enum class SQLLogicSortMode : uint8_t { NO_SORT, ROW_SORT, VALUE_SORT };

struct SQLLogicRecord {
	SQLLogicRecordType type = SQLLogicRecordType::STATEMENT;
	//! Line of the record's first line in its file, counted from 1.
	uint64_t line = 0;
	//! False when a skipif/onlyif condition rules this engine out.
	bool applies = true;
	//! Named connection ("con2"); empty for the default connection.
	std::string connection;
	std::string sql;

	//! statement: whether it must fail, and the text its error must contain (may be empty).
	bool expect_error = false;
	std::string expected_error;

	//! query: one type letter per column (I, R, T), how rows are ordered and an optional label.
	std::string column_types;
	SQLLogicSortMode sort_mode = SQLLogicSortMode::NO_SORT;
	std::string label;
	std::vector<std::string> expected_lines;

	//! hash-threshold: the value count above which results may be given as a hash.
	uint64_t threshold = 0;
	//! require: the extension the rest of the file needs.
	std::string extension;
};

} // namespace vellum
