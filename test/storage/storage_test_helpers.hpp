#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/storage_manager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vellum {

//! A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDirectory {
public:
	TempDirectory() {
		char name[] = "/tmp/vellum_storage_test_XXXXXX";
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

	std::string Join(const std::string &name) const {
		return path + "/" + name;
	}

	std::string path;
};

inline std::vector<char> ReadFileBytes(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string &path, const std::vector<char> &bytes) {
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline bool FileExists(const std::string &path) {
	struct stat info {};
	return stat(path.c_str(), &info) == 0;
}

inline idx_t FileSize(const std::string &path) {
	struct stat info {};
	if (stat(path.c_str(), &info) != 0) {
		return 0;
	}
	return idx_t(info.st_size);
}

//! Flips the bits of one byte of a file.
inline void FlipByte(const std::string &path, idx_t offset) {
	auto bytes = ReadFileBytes(path);
	ASSERT_LT(offset, bytes.size());
	bytes[offset] = char(~bytes[offset]);
	WriteFileBytes(path, bytes);
}

//! Attaches a database file (created when missing) to a new instance, with attach options.
inline shared_ptr<AttachedDatabase> AttachFile(DatabaseInstance &db, const std::string &path,
                                               const AttachOptions &options = AttachOptions()) {
	auto attached = make_shared_ptr<AttachedDatabase>(db, "file_db", path, options);
	attached->Initialize();
	return attached;
}

inline AttachOptions WithOptions(std::unordered_map<std::string, Value> options,
                                 AccessMode access_mode = AccessMode::READ_WRITE) {
	AttachOptions result;
	result.access_mode = access_mode;
	result.extra_options = std::move(options);
	return result;
}

//! A checkpoint that runs whatever the log says.
inline void ForceCheckpoint(AttachedDatabase &attached) {
	CheckpointOptions options;
	options.action = CheckpointAction::ALWAYS_CHECKPOINT;
	attached.GetStorageManager().CreateCheckpoint(QueryContext(), options);
}

} // namespace vellum
