#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vellum {

//! A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDirectory {
public:
	TempDirectory() {
		char name[] = "/tmp/vellum_test_XXXXXX";
		auto created = mkdtemp(name);
		if (!created) {
			throw std::runtime_error("could not create a temporary directory");
		}
		path = created;
	}
	~TempDirectory() {
		auto command = "rm -rf '" + path + "'";
		if (system(command.c_str()) != 0) {
			ADD_FAILURE() << "could not remove " << path;
		}
	}
	TempDirectory(const TempDirectory &) = delete;
	TempDirectory &operator=(const TempDirectory &) = delete;

	std::string Join(const std::string &name) const { return path + "/" + name; }

	std::string path;
};

} // namespace vellum
