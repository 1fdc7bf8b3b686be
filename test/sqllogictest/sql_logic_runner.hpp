//===----------------------------------------------------------------------===//
// Runs the records of one logic-test file against a fresh database.
//===----------------------------------------------------------------------===//

#pragma once

#include "sql_logic_record.hpp"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vellum {

class Connection;
class Vellum;

enum class SQLLogicOutcome { PASSED, FAILED, SKIPPED };

class SQLLogicRunner {
public:
	//! Failures are written to `out`, one block per failed record.
	SQLLogicRunner(std::string file_name, std::ostream &out);
	~SQLLogicRunner();

	SQLLogicOutcome Run(const std::vector<SQLLogicRecord> &records);
	//! Why the file was skipped, when it was.
	const std::string &SkipReason() const {
		return skip_reason;
	}

private:
	void OpenDatabase();
	void CloseDatabase();
	Connection &GetConnection(const std::string &name);
	bool RunStatement(const SQLLogicRecord &record);
	bool RunQuery(const SQLLogicRecord &record);
	void ReportFailure(const SQLLogicRecord &record, const std::string &message,
	                   const std::vector<std::string> &actual_lines);

	std::string file_name;
	std::ostream &out;
	//! ":memory:", or a file in a temporary directory when the file restarts its database.
	std::string database_path;
	std::string temp_directory;
	std::unique_ptr<Vellum> database;
	std::map<std::string, std::unique_ptr<Connection>> connections;
	uint64_t hash_threshold = 0;
	std::map<std::string, std::string> labels;
	std::string skip_reason;
};

} // namespace vellum
