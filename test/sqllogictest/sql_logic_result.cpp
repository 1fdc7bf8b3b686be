#include "sql_logic_result.hpp"

#include "vellum/common/types/value.hpp"

#include <mbedtls/md5.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace vellum {

std::string SQLLogicResult::FormatValue(const Value &value, char column_type) {
	if (value.IsNull()) {
		return "NULL";
	}
	auto &type = value.type();
	char buffer[64];
	if (column_type == 'I' && !type.IsIntegral()) {
		if (type.IsNumeric()) {
			// Integer columns show reals cut toward zero, as C's conversion does.
			auto real = std::trunc(value.DefaultCastAs(LogicalType::DOUBLE).GetValue<double>());
			if (std::isfinite(real) && std::fabs(real) < 9.2e18) {
				snprintf(buffer, sizeof(buffer), "%" PRId64, static_cast<int64_t>(real));
				return buffer;
			}
		} else if (type.id() == LogicalTypeId::BOOLEAN) {
			return value.GetValue<bool>() ? "1" : "0";
		}
	} else if (column_type == 'R' && type.IsNumeric()) {
		snprintf(buffer, sizeof(buffer), "%.3f", value.DefaultCastAs(LogicalType::DOUBLE).GetValue<double>());
		return buffer;
	}
	auto text = value.ToString();
	return text.empty() ? "(empty)" : text;
}

std::string SQLLogicResult::HashValues(const std::vector<std::string> &values) {
	mbedtls_md5_context context;
	mbedtls_md5_init(&context);
	mbedtls_md5_starts_ret(&context);
	for (auto &value : values) {
		mbedtls_md5_update_ret(&context, reinterpret_cast<const unsigned char *>(value.data()), value.size());
		mbedtls_md5_update_ret(&context, reinterpret_cast<const unsigned char *>("\n"), 1);
	}
	unsigned char digest[16];
	mbedtls_md5_finish_ret(&context, digest);
	mbedtls_md5_free(&context);
	static const char *HEX = "0123456789abcdef";
	std::string result;
	for (auto byte : digest) {
		result += HEX[byte >> 4];
		result += HEX[byte & 15];
	}
	return result;
}

std::vector<std::string> SQLLogicResult::SortedValues(const SQLLogicRecord &record, SQLLogicRows rows) {
	if (record.sort_mode == SQLLogicSortMode::ROW_SORT) {
		std::sort(rows.begin(), rows.end());
	}
	std::vector<std::string> values;
	for (auto &row : rows) {
		values.insert(values.end(), row.begin(), row.end());
	}
	if (record.sort_mode == SQLLogicSortMode::VALUE_SORT) {
		std::sort(values.begin(), values.end());
	}
	return values;
}

namespace {

std::vector<std::string> SplitTabs(const std::string &line) {
	std::vector<std::string> parts;
	size_t start = 0;
	while (true) {
		auto tab = line.find('\t', start);
		parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
		if (tab == std::string::npos) {
			return parts;
		}
		start = tab + 1;
	}
}

//! "N values hashing to <32 hex digits>"
bool ParseHashLine(const std::vector<std::string> &lines, uint64_t &count, std::string &hash) {
	if (lines.size() != 1) {
		return false;
	}
	char digest[33] = {};
	unsigned long long parsed = 0;
	char tail = 0;
	if (sscanf(lines[0].c_str(), "%llu values hashing to %32[0-9a-f]%c", &parsed, digest, &tail) != 2 ||
	    std::string(digest).size() != 32) {
		return false;
	}
	count = parsed;
	hash = digest;
	return true;
}

//! The expected values in result order: one row per line with tab-separated values, or, as the
//! classic corpus writes them, one value per line.
bool ExpectedValues(const SQLLogicRecord &record, size_t column_count, std::vector<std::string> &values,
                    std::string &message) {
	auto &lines = record.expected_lines;
	bool any_tab = std::any_of(lines.begin(), lines.end(),
	                           [](const std::string &line) { return line.find('\t') != std::string::npos; });
	if (column_count > 1 && !any_tab) {
		if (lines.size() % column_count != 0) {
			message = std::to_string(lines.size()) + " expected values do not fill rows of " +
			          std::to_string(column_count) + " columns";
			return false;
		}
		values = lines;
	} else {
		for (size_t i = 0; i < lines.size(); i++) {
			auto parts = SplitTabs(lines[i]);
			if (parts.size() != column_count) {
				message = "expected row " + std::to_string(i + 1) + " has " + std::to_string(parts.size()) +
				          " values, the query returns " + std::to_string(column_count) + " columns";
				return false;
			}
			values.insert(values.end(), parts.begin(), parts.end());
		}
	}
	if (record.sort_mode == SQLLogicSortMode::NO_SORT) {
		return true;
	}
	// Expected rows are sorted too, so that a test may list them in any order.
	SQLLogicRows rows;
	for (size_t i = 0; i < values.size(); i += column_count) {
		rows.emplace_back(values.begin() + i, values.begin() + i + column_count);
	}
	values = SQLLogicResult::SortedValues(record, std::move(rows));
	return true;
}

} // namespace

bool SQLLogicResult::Compare(const SQLLogicRecord &record, const SQLLogicRows &rows, uint64_t hash_threshold,
                             std::map<std::string, std::string> &labels, std::string &message) {
	auto column_count = record.column_types.size();
	for (auto &row : rows) {
		if (row.size() != column_count) {
			message = "the query returns " + std::to_string(row.size()) + " columns, the header names " +
			          std::to_string(column_count);
			return false;
		}
	}
	auto values = SortedValues(record, rows);
	auto hash = HashValues(values);
	if (!record.label.empty()) {
		auto entry = labels.find(record.label);
		if (entry != labels.end() && entry->second != hash) {
			message = "the result differs from the earlier result labelled \"" + record.label + "\"";
			return false;
		}
		labels.emplace(record.label, hash);
	}
	uint64_t expected_count = 0;
	std::string expected_hash;
	if (ParseHashLine(record.expected_lines, expected_count, expected_hash)) {
		if (expected_count != values.size() || expected_hash != hash) {
			message = "expected " + record.expected_lines[0] + ", got " + std::to_string(values.size()) +
			          " values hashing to " + hash;
			return false;
		}
		return true;
	}
	if (hash_threshold > 0 && values.size() > hash_threshold && record.expected_lines.empty()) {
		message = "the result has " + std::to_string(values.size()) + " values, above the hash threshold";
		return false;
	}
	std::vector<std::string> expected;
	if (!ExpectedValues(record, column_count, expected, message)) {
		return false;
	}
	if (expected.size() != values.size()) {
		message = "expected " + std::to_string(expected.size() / std::max<size_t>(column_count, 1)) + " rows, got " +
		          std::to_string(rows.size());
		return false;
	}
	for (size_t i = 0; i < values.size(); i++) {
		if (values[i] != expected[i]) {
			message = "row " + std::to_string(i / column_count + 1) + ", column " +
			          std::to_string(i % column_count + 1) + ": expected \"" + expected[i] + "\", got \"" +
			          values[i] + "\"";
			return false;
		}
	}
	return true;
}

} // namespace vellum
