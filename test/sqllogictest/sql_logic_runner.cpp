#include "sql_logic_runner.hpp"

#include "sql_logic_result.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/query_result.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace vellum {

namespace {

//! Every result of a call that may hold several statements; the first failure wins.
QueryResult *FirstFailure(QueryResult &result) {
	for (QueryResult *current = &result; current; current = current->next.get()) {
		if (current->HasError()) {
			return current;
		}
	}
	return nullptr;
}

QueryResult &LastResult(QueryResult &result) {
	QueryResult *current = &result;
	while (current->next) {
		current = current->next.get();
	}
	return *current;
}

std::string Indent(const std::string &text) {
	std::string result = "    ";
	for (auto c : text) {
		result += c;
		if (c == '\n') {
			result += "    ";
		}
	}
	return result;
}

} // namespace

SQLLogicRunner::SQLLogicRunner(std::string file_name_p, std::ostream &out_p)
    : file_name(std::move(file_name_p)), out(out_p) {
}

SQLLogicRunner::~SQLLogicRunner() {
	CloseDatabase();
	if (!temp_directory.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(temp_directory, ignored);
	}
}

void SQLLogicRunner::OpenDatabase() {
	database = std::make_unique<Vellum>(database_path);
}

void SQLLogicRunner::CloseDatabase() {
	connections.clear();
	database.reset();
}

Connection &SQLLogicRunner::GetConnection(const std::string &name) {
	auto &connection = connections[name];
	if (!connection) {
		connection = std::make_unique<Connection>(*database);
	}
	return *connection;
}

void SQLLogicRunner::ReportFailure(const SQLLogicRecord &record, const std::string &message,
                                   const std::vector<std::string> &actual_lines) {
	out << file_name << ":" << record.line << ": " << message << "\n";
	out << "  SQL:\n" << Indent(record.sql) << "\n";
	if (record.type == SQLLogicRecordType::QUERY) {
		out << "  expected:\n";
		for (auto &line : record.expected_lines) {
			out << "    " << line << "\n";
		}
		out << "  actual:\n";
		for (auto &line : actual_lines) {
			out << "    " << line << "\n";
		}
	}
	out << "\n";
}

bool SQLLogicRunner::RunStatement(const SQLLogicRecord &record) {
	auto result = GetConnection(record.connection).Query(record.sql);
	auto failure = FirstFailure(*result);
	if (!record.expect_error) {
		if (failure) {
			ReportFailure(record, "statement failed: " + failure->GetError(), {});
			return false;
		}
		return true;
	}
	if (!failure) {
		ReportFailure(record, "statement succeeded, an error was expected" +
		                          (record.expected_error.empty() ? std::string()
		                                                         : ": " + record.expected_error),
		              {});
		return false;
	}
	auto &message = failure->GetError();
	if (message.find(record.expected_error) == std::string::npos) {
		ReportFailure(record, "the error differs\n  expected error containing:\n" + Indent(record.expected_error) +
		                          "\n  actual error:\n" + Indent(message),
		              {});
		return false;
	}
	return true;
}

bool SQLLogicRunner::RunQuery(const SQLLogicRecord &record) {
	auto result = GetConnection(record.connection).Query(record.sql);
	if (auto failure = FirstFailure(*result)) {
		ReportFailure(record, "query failed: " + failure->GetError(), {});
		return false;
	}
	auto &last = LastResult(*result);
	SQLLogicRows rows;
	auto column_count = last.ColumnCount();
	auto &types = record.column_types;
	try {
		while (auto chunk = last.Fetch()) {
			if (chunk->RowCount() == 0) {
				break;
			}
			for (idx_t row = 0; row < chunk->RowCount(); row++) {
				std::vector<std::string> values;
				for (idx_t column = 0; column < column_count; column++) {
					char type = column < types.size() ? types[column] : 'T';
					values.push_back(SQLLogicResult::FormatValue(chunk->GetValue(column, row), type));
				}
				rows.push_back(std::move(values));
			}
		}
	} catch (std::exception &ex) {
		ReportFailure(record, std::string("fetching the result failed: ") + ex.what(), {});
		return false;
	}
	if (last.HasError()) {
		ReportFailure(record, "fetching the result failed: " + last.GetError(), {});
		return false;
	}
	std::string message;
	if (SQLLogicResult::Compare(record, rows, hash_threshold, labels, message)) {
		return true;
	}
	std::vector<std::string> actual_lines;
	for (auto &row : rows) {
		std::string line;
		for (size_t i = 0; i < row.size(); i++) {
			line += (i ? "\t" : "") + row[i];
		}
		actual_lines.push_back(line);
	}
	ReportFailure(record, message, actual_lines);
	return false;
}

SQLLogicOutcome SQLLogicRunner::Run(const std::vector<SQLLogicRecord> &records) {
	bool restarts = std::any_of(records.begin(), records.end(), [](const SQLLogicRecord &record) {
		return record.type == SQLLogicRecordType::RESTART && record.applies;
	});
	database_path = ":memory:";
	if (restarts) {
		// Restarting must find the same data again, which an in-memory database cannot keep.
		static std::atomic<uint64_t> counter {0};
		temp_directory = (std::filesystem::temp_directory_path() /
		                  ("vellum-logic-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
		                     .string();
		std::filesystem::create_directories(temp_directory);
		database_path = temp_directory + "/test.db";
	}
	try {
		OpenDatabase();
	} catch (std::exception &ex) {
		out << file_name << ": cannot open the database " << database_path << ": " << ex.what() << "\n";
		return SQLLogicOutcome::FAILED;
	}
	bool failed = false;
	bool skipping = false;
	for (auto &record : records) {
		if (!record.applies) {
			continue;
		}
		if (record.type == SQLLogicRecordType::MODE_UNSKIP) {
			skipping = false;
			continue;
		}
		if (skipping) {
			continue;
		}
		try {
			switch (record.type) {
			case SQLLogicRecordType::STATEMENT:
				failed |= !RunStatement(record);
				break;
			case SQLLogicRecordType::QUERY:
				failed |= !RunQuery(record);
				break;
			case SQLLogicRecordType::HASH_THRESHOLD:
				hash_threshold = record.threshold;
				break;
			case SQLLogicRecordType::HALT:
				return failed ? SQLLogicOutcome::FAILED : SQLLogicOutcome::PASSED;
			case SQLLogicRecordType::RESTART:
				CloseDatabase();
				OpenDatabase();
				break;
			case SQLLogicRecordType::REQUIRE:
				if (!database->ExtensionIsLoaded(record.extension)) {
					skip_reason = "requires the extension \"" + record.extension + "\"";
					return failed ? SQLLogicOutcome::FAILED : SQLLogicOutcome::SKIPPED;
				}
				break;
			case SQLLogicRecordType::MODE_SKIP:
				skipping = true;
				break;
			case SQLLogicRecordType::MODE_UNSKIP:
				break;
			}
		} catch (std::exception &ex) {
			// A query must report its errors in its result; an escaping exception is a fault
			// of the engine, and stops the file since its state is unknown.
			ReportFailure(record, std::string("uncaught exception: ") + ex.what(), {});
			return SQLLogicOutcome::FAILED;
		}
	}
	return failed ? SQLLogicOutcome::FAILED : SQLLogicOutcome::PASSED;
}

} // namespace vellum
