#include "sql_logic_parser.hpp"

#include <fstream>
#include <map>
#include <sstream>

namespace vellum {

namespace {

using VariableMap = std::map<std::string, std::string>;

std::vector<std::string> SplitLines(const std::string &text) {
	std::vector<std::string> lines;
	std::string line;
	std::istringstream stream(text);
	while (std::getline(stream, line)) {
		if (!line.empty() && line.back() == '\r') {
			line.pop_back();
		}
		lines.push_back(line);
	}
	return lines;
}

std::vector<std::string> Tokenize(const std::string &line) {
	std::vector<std::string> tokens;
	std::istringstream stream(line);
	std::string token;
	while (stream >> token) {
		tokens.push_back(token);
	}
	return tokens;
}

bool IsBlank(const std::string &line) {
	return line.find_first_not_of(" \t") == std::string::npos;
}

bool IsConnectionName(const std::string &token) {
	if (token.size() <= 3 || token.compare(0, 3, "con") != 0) {
		return false;
	}
	return token.find_first_not_of("0123456789", 3) == std::string::npos;
}

class FileParser {
public:
	FileParser(const std::string &text, std::string file_name_p)
	    : lines(SplitLines(text)), file_name(std::move(file_name_p)) {
	}

	std::vector<SQLLogicRecord> Parse() {
		std::vector<SQLLogicRecord> records;
		size_t position = 0;
		ParseBlock(position, VariableMap(), records, false);
		return records;
	}

private:
	[[noreturn]] void Fail(size_t index, const std::string &message) const {
		throw SQLLogicParseError(file_name + ":" + std::to_string(index + 1) + ": " + message);
	}

	//! The line with ${name} replaced by the value of each enclosing loop variable.
	std::string Line(size_t index, const VariableMap &variables) const {
		std::string line = lines[index];
		for (auto &entry : variables) {
			std::string pattern = "${" + entry.first + "}";
			size_t at = 0;
			while ((at = line.find(pattern, at)) != std::string::npos) {
				line.replace(at, pattern.size(), entry.second);
				at += entry.second.size();
			}
		}
		return line;
	}

	//! Lines up to a blank line (or "----" when `stop_at_separator`), joined by line ends.
	std::string ReadText(size_t &position, const VariableMap &variables, bool stop_at_separator) const {
		std::string text;
		while (position < lines.size()) {
			auto line = Line(position, variables);
			if (IsBlank(line) || (stop_at_separator && line == "----")) {
				break;
			}
			if (!text.empty()) {
				text += "\n";
			}
			text += line;
			position++;
		}
		return text;
	}

	std::vector<std::string> ReadLines(size_t &position, const VariableMap &variables) const {
		std::vector<std::string> result;
		while (position < lines.size()) {
			auto line = Line(position, variables);
			if (IsBlank(line)) {
				break;
			}
			result.push_back(line);
			position++;
		}
		return result;
	}

	static uint64_t ParseCount(const std::string &token, bool &ok) {
		ok = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos && token.size() < 19;
		return ok ? std::stoull(token) : 0;
	}

	static int64_t ParseSigned(const std::string &token, bool &ok) {
		size_t digits_from = (!token.empty() && token[0] == '-') ? 1 : 0;
		ok = token.size() > digits_from && token.size() < 19 &&
		     token.find_first_not_of("0123456789", digits_from) == std::string::npos;
		return ok ? std::stoll(token) : 0;
	}

	//! Parses records until the end of the file or, inside a loop, its "endloop".
	void ParseBlock(size_t &position, const VariableMap &variables, std::vector<SQLLogicRecord> &out, bool in_loop) {
		bool applies = true;
		bool has_condition = false;
		while (position < lines.size()) {
			size_t index = position;
			auto line = Line(index, variables);
			if (IsBlank(line) || line[0] == '#') {
				if (has_condition && IsBlank(line)) {
					Fail(index, "a skipif/onlyif condition must be followed by a record");
				}
				position++;
				continue;
			}
			auto tokens = Tokenize(line);
			auto &keyword = tokens[0];
			position++;
			if (keyword == "skipif" || keyword == "onlyif") {
				if (tokens.size() < 2) {
					Fail(index, keyword + " needs an engine name");
				}
				bool names_us = tokens[1] == SQLLogicParser::ENGINE_NAME;
				if (keyword == "skipif" ? names_us : !names_us) {
					applies = false;
				}
				has_condition = true;
				continue;
			}
			if (keyword == "endloop") {
				if (!in_loop) {
					Fail(index, "endloop without loop");
				}
				if (has_condition) {
					Fail(index, "a skipif/onlyif condition cannot apply to endloop");
				}
				return;
			}
			if (keyword == "loop") {
				if (has_condition) {
					Fail(index, "a skipif/onlyif condition cannot apply to a loop");
				}
				ParseLoop(index, tokens, position, variables, out);
				continue;
			}
			SQLLogicRecord record;
			record.line = index + 1;
			record.applies = applies;
			ParseRecord(index, tokens, position, variables, record);
			out.push_back(std::move(record));
			applies = true;
			has_condition = false;
		}
		if (has_condition) {
			Fail(lines.size() - 1, "a skipif/onlyif condition at the end of the file");
		}
		if (in_loop) {
			Fail(lines.size() - 1, "loop without endloop");
		}
	}

	void ParseLoop(size_t index, const std::vector<std::string> &tokens, size_t &position,
	               const VariableMap &variables, std::vector<SQLLogicRecord> &out) {
		bool start_ok = false, end_ok = false;
		if (tokens.size() != 4) {
			Fail(index, "expected: loop <variable> <start> <end>");
		}
		auto start = ParseSigned(tokens[2], start_ok);
		auto end = ParseSigned(tokens[3], end_ok);
		if (!start_ok || !end_ok) {
			Fail(index, "loop bounds must be integers");
		}
		size_t body = position;
		size_t after = body;
		if (start >= end) {
			// The body is still read once, to find its end and report its faults.
			std::vector<SQLLogicRecord> discarded;
			ParseBlock(after, variables, discarded, true);
		}
		for (auto value = start; value < end; value++) {
			auto inner = variables;
			inner[tokens[1]] = std::to_string(value);
			after = body;
			ParseBlock(after, inner, out, true);
		}
		// the inner block stops just past its endloop
		position = after;
	}

	void ParseRecord(size_t index, const std::vector<std::string> &tokens, size_t &position,
	                 const VariableMap &variables, SQLLogicRecord &record) {
		auto &keyword = tokens[0];
		if (keyword == "statement") {
			ParseStatement(index, tokens, position, variables, record);
		} else if (keyword == "query") {
			ParseQuery(index, tokens, position, variables, record);
		} else if (keyword == "hash-threshold") {
			bool ok = false;
			record.type = SQLLogicRecordType::HASH_THRESHOLD;
			record.threshold = tokens.size() == 2 ? ParseCount(tokens[1], ok) : 0;
			if (!ok) {
				Fail(index, "expected: hash-threshold <count>");
			}
		} else if (keyword == "halt") {
			record.type = SQLLogicRecordType::HALT;
		} else if (keyword == "restart") {
			record.type = SQLLogicRecordType::RESTART;
		} else if (keyword == "require") {
			if (tokens.size() != 2) {
				Fail(index, "expected: require <extension>");
			}
			record.type = SQLLogicRecordType::REQUIRE;
			record.extension = tokens[1];
		} else if (keyword == "mode" && tokens.size() == 2 && (tokens[1] == "skip" || tokens[1] == "unskip")) {
			record.type = tokens[1] == "skip" ? SQLLogicRecordType::MODE_SKIP : SQLLogicRecordType::MODE_UNSKIP;
		} else {
			Fail(index, "unknown record \"" + keyword + "\"");
		}
	}

	void ParseStatement(size_t index, const std::vector<std::string> &tokens, size_t &position,
	                    const VariableMap &variables, SQLLogicRecord &record) {
		record.type = SQLLogicRecordType::STATEMENT;
		if (tokens.size() < 2 || (tokens[1] != "ok" && tokens[1] != "error")) {
			Fail(index, "expected: statement ok|error [connection]");
		}
		record.expect_error = tokens[1] == "error";
		for (size_t i = 2; i < tokens.size(); i++) {
			if (!IsConnectionName(tokens[i]) || !record.connection.empty()) {
				Fail(index, "unexpected \"" + tokens[i] + "\" after statement " + tokens[1]);
			}
			record.connection = tokens[i];
		}
		record.sql = ReadText(position, variables, true);
		if (record.sql.empty()) {
			Fail(index, "statement without SQL");
		}
		if (position < lines.size() && Line(position, variables) == "----") {
			if (!record.expect_error) {
				Fail(position, "only statement error takes an expected text after ----");
			}
			position++;
			record.expected_error = ReadText(position, variables, false);
		}
	}

	void ParseQuery(size_t index, const std::vector<std::string> &tokens, size_t &position,
	                const VariableMap &variables, SQLLogicRecord &record) {
		record.type = SQLLogicRecordType::QUERY;
		if (tokens.size() < 2) {
			Fail(index, "expected: query <column types> [nosort|rowsort|valuesort] [label]");
		}
		record.column_types = tokens[1];
		if (record.column_types.find_first_not_of("IRT") != std::string::npos) {
			Fail(index, "column types are letters I (integer), R (real) and T (text), not \"" +
			                record.column_types + "\"");
		}
		bool sort_seen = false;
		for (size_t i = 2; i < tokens.size(); i++) {
			auto &token = tokens[i];
			if (token == "nosort" || token == "rowsort" || token == "valuesort") {
				if (sort_seen) {
					Fail(index, "more than one sort mode");
				}
				sort_seen = true;
				record.sort_mode = token == "nosort"    ? SQLLogicSortMode::NO_SORT
				                   : token == "rowsort" ? SQLLogicSortMode::ROW_SORT
				                                        : SQLLogicSortMode::VALUE_SORT;
			} else if (IsConnectionName(token) && record.connection.empty()) {
				record.connection = token;
			} else if (record.label.empty()) {
				record.label = token;
			} else {
				Fail(index, "unexpected \"" + token + "\" in query header");
			}
		}
		record.sql = ReadText(position, variables, true);
		if (record.sql.empty()) {
			Fail(index, "query without SQL");
		}
		if (position >= lines.size() || Line(position, variables) != "----") {
			Fail(index, "query without ---- and expected results");
		}
		position++;
		record.expected_lines = ReadLines(position, variables);
	}

	std::vector<std::string> lines;
	std::string file_name;
};

} // namespace

std::vector<SQLLogicRecord> SQLLogicParser::Parse(const std::string &text, const std::string &file_name) {
	return FileParser(text, file_name).Parse();
}

std::vector<SQLLogicRecord> SQLLogicParser::ParseFile(const std::string &path) {
	std::ifstream file(path, std::ios::binary);
	if (!file) {
		throw SQLLogicParseError(path + ": cannot open the test file");
	}
	std::ostringstream text;
	text << file.rdbuf();
	return Parse(text.str(), path);
}

} // namespace vellum
