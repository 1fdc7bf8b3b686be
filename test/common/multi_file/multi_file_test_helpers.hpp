#pragma once

#include "../../helpers/error_capture.hpp"
#include "../../helpers/test_database.hpp"
#include "vellum/main/client_context.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vellum {

//! A database and a client context, with a scratch directory of files removed afterwards.
class MultiFileTest : public ::testing::Test {
protected:
	MultiFileTest() : db(OpenTestInstanceWithDefault("memdb")), context(db) {
		root = (std::filesystem::temp_directory_path() /
		        ("vellum_multi_file_" + std::to_string(getpid()) + "_" +
		         ::testing::UnitTest::GetInstance()->current_test_info()->name()))
		           .string();
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root);
	}
	~MultiFileTest() override {
		std::filesystem::remove_all(root);
	}

	//! Creates a file (and its directories) below the scratch directory; returns its path.
	std::string Touch(const std::string &relative) {
		auto path = root + "/" + relative;
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		std::ofstream(path) << "x\n";
		return path;
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;
	std::string root;
};

} // namespace vellum
