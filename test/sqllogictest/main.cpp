// The logic-test runner: runs the test files and folders it is given and exits non-zero when
// any record fails, so one file can be run by hand as well as by CTest.

#include "sql_logic_parser.hpp"
#include "sql_logic_runner.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace vellum;

namespace {

bool IsTestFile(const std::filesystem::path &path) {
	auto extension = path.extension().string();
	return extension == ".test" || extension == ".test_slow";
}

bool CollectFiles(const std::string &argument, std::vector<std::string> &files) {
	std::error_code error;
	if (std::filesystem::is_directory(argument, error)) {
		std::vector<std::string> found;
		for (auto &entry : std::filesystem::recursive_directory_iterator(argument, error)) {
			if (entry.is_regular_file() && IsTestFile(entry.path())) {
				found.push_back(entry.path().string());
			}
		}
		std::sort(found.begin(), found.end());
		files.insert(files.end(), found.begin(), found.end());
		return !error;
	}
	if (!std::filesystem::is_regular_file(argument, error)) {
		std::cerr << argument << ": no such test file or folder\n";
		return false;
	}
	files.push_back(argument);
	return true;
}

} // namespace

int main(int argc, char **argv) {
	if (argc < 2) {
		std::cerr << "usage: " << argv[0] << " <test file or folder>...\n";
		return 2;
	}
	std::vector<std::string> files;
	for (int i = 1; i < argc; i++) {
		if (!CollectFiles(argv[i], files)) {
			return 2;
		}
	}
	size_t passed = 0, failed = 0, skipped = 0;
	for (auto &file : files) {
		SQLLogicOutcome outcome;
		std::string skip_reason;
		try {
			auto records = SQLLogicParser::ParseFile(file);
			SQLLogicRunner runner(file, std::cout);
			outcome = runner.Run(records);
			skip_reason = runner.SkipReason();
		} catch (SQLLogicParseError &ex) {
			std::cout << ex.what() << "\n";
			outcome = SQLLogicOutcome::FAILED;
		}
		switch (outcome) {
		case SQLLogicOutcome::PASSED:
			passed++;
			break;
		case SQLLogicOutcome::FAILED:
			failed++;
			std::cout << "FAILED: " << file << "\n";
			break;
		case SQLLogicOutcome::SKIPPED:
			skipped++;
			std::cout << "skipped " << file << ": " << skip_reason << "\n";
			break;
		}
	}
	std::cout << passed << " passed, " << failed << " failed, " << skipped << " skipped\n";
	return failed == 0 ? 0 : 1;
}
