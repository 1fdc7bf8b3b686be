#pragma once

#include "../helpers/temp_directory.hpp"
#include "../helpers/test_database.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/storage_manager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vellum {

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

inline AttachOptions WithOptions(std::map<std::string, Value> options,
                                 AccessMode access_mode = AccessMode::READ_WRITE) {
	AttachOptions result(std::map<std::string, Value>(), access_mode);
	result.extra_options = std::move(options);
	return result;
}

//! Attaches a database file (created when missing) to a started instance with attach options,
//! without registering it with the instance's database manager.
inline shared_ptr<AttachedDatabase> AttachFile(DatabaseInstance &db, const std::string &path,
                                               AttachOptions options = WithOptions({})) {
	auto attached = make_shared_ptr<AttachedDatabase>(db, Catalog::GetSystemCatalog(db), "file_db", path, options);
	attached->Initialize();
	return attached;
}

//! A checkpoint that runs whatever the log says.
inline void ForceCheckpoint(AttachedDatabase &attached) {
	CheckpointOptions options;
	options.action = CheckpointAction::ALWAYS_CHECKPOINT;
	attached.GetStorageManager().CreateCheckpoint(QueryContext(), options);
}

} // namespace vellum
