#include "../helpers/error_capture.hpp"
#include "file_system_test_helpers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/local_file_system.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace vellum {
namespace {

//! Answers globs from a table of patterns and records directory calls.
class ScriptedFileSystem : public FileSystem {
public:
	vector<OpenFileInfo> Glob(const std::string &path, FileOpener *opener) override {
		globbed.push_back(path);
		vector<OpenFileInfo> result;
		auto entry = glob_results.find(path);
		if (entry != glob_results.end()) {
			for (auto &file : entry->second) {
				result.emplace_back(file);
			}
		}
		return result;
	}
	bool DirectoryExists(const std::string &directory, optional_ptr<FileOpener> opener) override {
		return existing.count(directory) > 0;
	}
	void CreateDirectory(const std::string &directory, optional_ptr<FileOpener> opener) override {
		created.push_back(directory);
		existing.insert(directory);
	}
	std::string GetName() const override {
		return "ScriptedFS";
	}

	std::map<std::string, std::vector<std::string>> glob_results;
	std::vector<std::string> globbed;
	std::set<std::string> existing;
	std::vector<std::string> created;
};

//! Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnvironment {
public:
	ScopedEnvironment(const char *name, const char *value) : name(name) {
		auto old = getenv(name);
		had_value = old != nullptr;
		if (had_value) {
			old_value = old;
		}
		if (value) {
			setenv(name, value, 1);
		} else {
			unsetenv(name);
		}
	}
	~ScopedEnvironment() {
		if (had_value) {
			setenv(name, old_value.c_str(), 1);
		} else {
			unsetenv(name);
		}
	}

private:
	const char *name;
	bool had_value;
	std::string old_value;
};

TEST(FilePaths, JoinAndSplit) {
	ScriptedFileSystem fs;
	EXPECT_EQ(fs.JoinPath("", "x"), "x");
	EXPECT_EQ(fs.JoinPath("a", "x"), "a/x");
	EXPECT_EQ(fs.JoinPath("a/", "x"), "a//x");
	EXPECT_EQ(fs.JoinPath("a", "/x"), "a//x");
	EXPECT_EQ(fs.ConvertSeparators("a/b"), "a/b");

	struct Row {
		std::string path, name, base_name, extension;
	};
	const Row rows[] = {{"lib/example.dll", "example.dll", "example", "dll"},
	                    {"archive.tar.gz", "archive.tar.gz", "archive", "gz"},
	                    {"a/b/", "b", "b", ""},
	                    {"/", "/", "/", ""},
	                    {"noext", "noext", "noext", ""},
	                    {"dir/.hidden", ".hidden", "hidden", ""},
	                    {"a.b.c", "a.b.c", "a", "c"},
	                    {"", "", "", ""}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.path);
		EXPECT_EQ(fs.ExtractName(row.path), row.name);
		EXPECT_EQ(fs.ExtractBaseName(row.path), row.base_name);
		EXPECT_EQ(fs.ExtractExtension(row.path), row.extension);
	}
	EXPECT_EQ(fs.NormalizeAbsolutePath("a/../b"), "a/../b");
}

TEST(FilePaths, AbsoluteAndRemotePaths) {
	ScriptedFileSystem fs;
	EXPECT_TRUE(fs.IsPathAbsolute("/tmp/x"));
	EXPECT_TRUE(fs.IsPathAbsolute("file:///tmp/x"));
	EXPECT_FALSE(fs.IsPathAbsolute("tmp/x"));
	EXPECT_FALSE(fs.IsPathAbsolute("~/x"));

	struct Row {
		std::string path;
		bool remote;
		std::string extension;
	};
	const Row rows[] = {{"s3://bucket/key.parquet", true, "longwire"}, {"az://container/blob", true, "corvane"},
	                    {"https://example.org/x.csv", true, "longwire"}, {"hf://datasets/x", true, "longwire"},
	                    {"abfss://a/b", true, "corvane"},              {"S3://bucket/key", false, ""},
	                    {"data/s3://x", false, ""},                    {"/tmp/x", false, ""}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.path);
		std::string extension;
		EXPECT_EQ(FileSystem::IsRemoteFile(row.path, extension), row.remote);
		EXPECT_EQ(extension, row.extension);
		EXPECT_EQ(FileSystem::IsRemoteFile(row.path), row.remote);
	}
	std::string untouched = "kept";
	EXPECT_FALSE(FileSystem::IsRemoteFile("local.csv", untouched));
	EXPECT_EQ(untouched, "kept");
}

TEST(FilePaths, HomeDirectoryExpansion) {
	ScopedEnvironment home("HOME", "/home/tester");
	EXPECT_EQ(FileSystem::GetHomeDirectory(nullptr), "/home/tester");
	EXPECT_EQ(FileSystem::ExpandPath("~", nullptr), "/home/tester");
	EXPECT_EQ(FileSystem::ExpandPath("~/data", nullptr), "/home/tester/data");
	EXPECT_EQ(FileSystem::ExpandPath("~user/x", nullptr), "/home/testeruser/x");
	EXPECT_EQ(FileSystem::ExpandPath("a/~", nullptr), "a/~");
	EXPECT_EQ(FileSystem::ExpandPath("", nullptr), "");
	LocalFileSystem fs;
	EXPECT_EQ(fs.GetHomeDirectory(), "/home/tester");
	EXPECT_EQ(fs.ExpandPath("~/y"), "/home/tester/y");

	// the setting wins when it is set and not empty
	TestOpener opener;
	opener.settings["home_directory"] = Value("/srv/home");
	EXPECT_EQ(FileSystem::ExpandPath("~/x", &opener), "/srv/home/x");
	opener.settings["home_directory"] = Value("");
	EXPECT_EQ(FileSystem::GetHomeDirectory(&opener), "/home/tester");
	opener.settings["home_directory"] = Value(LogicalType::VARCHAR);
	EXPECT_EQ(FileSystem::GetHomeDirectory(&opener), "/home/tester");

	ScopedEnvironment no_home("HOME", nullptr);
	EXPECT_EQ(FileSystem::GetHomeDirectory(nullptr), "");
	EXPECT_EQ(FileSystem::ExpandPath("~/x", nullptr), "/x");
	EXPECT_EQ(FileSystem::GetEnvVariable("HOME"), "");
}

TEST(FilePaths, CreateDirectoriesWalksUpThenDown) {
	ScriptedFileSystem absolute;
	absolute.existing = {"/"};
	absolute.CreateDirectoriesRecursive("/a/b/c");
	EXPECT_EQ(absolute.created, (std::vector<std::string> {"/a", "/a/b", "/a/b/c"}));

	ScriptedFileSystem relative;
	relative.CreateDirectoriesRecursive("x/y");
	EXPECT_EQ(relative.created, (std::vector<std::string> {"x", "x/y"}));

	ScriptedFileSystem trailing;
	trailing.existing = {"base"};
	trailing.CreateDirectoriesRecursive("base/a/b///");
	EXPECT_EQ(trailing.created, (std::vector<std::string> {"base/a", "base/a/b"}));

	ScriptedFileSystem complete;
	complete.existing = {"p/q"};
	complete.CreateDirectoriesRecursive("p/q");
	EXPECT_TRUE(complete.created.empty());
}

TEST(FilePaths, GlobDetectionAndEmptyResults) {
	EXPECT_FALSE(FileSystem::HasGlob("data/file.csv"));
	EXPECT_FALSE(FileSystem::HasGlob("data/{a,b}.csv"));
	EXPECT_FALSE(FileSystem::HasGlob(""));
	EXPECT_TRUE(FileSystem::HasGlob("data/*.csv"));
	EXPECT_TRUE(FileSystem::HasGlob("data/file?.csv"));
	EXPECT_TRUE(FileSystem::HasGlob("data/[ab].csv"));

	ClientContext context;
	ScriptedFileSystem fs;
	fs.glob_results["found/*.csv"] = {"found/a.csv"};
	fs.glob_results["dir/**/*.csv"] = {"dir/x/y.csv", "dir/z.csv"};

	auto found = fs.GlobFiles("found/*.csv", context, FileGlobOptions::DISALLOW_EMPTY);
	ASSERT_EQ(found.size(), 1u);
	EXPECT_EQ(found[0].path, "found/a.csv");

	EXPECT_TRUE(fs.GlobFiles("none/*.csv", context, FileGlobOptions::ALLOW_EMPTY).empty());
	EXPECT_EQ(ErrorMessage<IOException>(
	              [&] { fs.GlobFiles("none/*.csv", context, FileGlobOptions::DISALLOW_EMPTY); }),
	          "No files found that match the pattern \"none/*.csv\"");

	// a directory named without glob characters falls back to its files of the extension
	auto fallback = fs.GlobFiles("dir", context, FileGlobInput(FileGlobOptions::FALLBACK_GLOB, "csv"));
	ASSERT_EQ(fallback.size(), 2u);
	EXPECT_EQ(fallback[1].path, "dir/z.csv");
	EXPECT_EQ(ErrorMessage<IOException>(
	              [&] { fs.GlobFiles("empty", context, FileGlobInput(FileGlobOptions::FALLBACK_GLOB, "csv")); }),
	          "No files found that match the pattern \"empty\"");
	// a pattern with glob characters does not fall back
	fs.globbed.clear();
	EXPECT_THROW(fs.GlobFiles("di*", context, FileGlobInput(FileGlobOptions::FALLBACK_GLOB, "csv")), IOException);
	EXPECT_EQ(fs.globbed, std::vector<std::string> {"di*"});
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { fs.GlobFiles("dir", context, FileGlobOptions::FALLBACK_GLOB); }),
	          "FALLBACK_GLOB requires an extension to be specified");
}

TEST(FilePaths, WorkingDirectoryAndMachineResources) {
	auto original = FileSystem::GetWorkingDirectory();
	EXPECT_FALSE(original.empty());
	FileSystem::SetWorkingDirectory("/");
	EXPECT_EQ(FileSystem::GetWorkingDirectory(), "/");
	EXPECT_EQ(ErrorMessage<IOException>([] { FileSystem::SetWorkingDirectory("/no/such/directory/here"); }),
	          "Could not change working directory!");
	EXPECT_EQ(FileSystem::GetWorkingDirectory(), "/");
	FileSystem::SetWorkingDirectory(original);

	auto memory = FileSystem::GetAvailableMemory();
	ASSERT_TRUE(memory.IsValid());
	EXPECT_GT(memory.GetIndex(), 0u);
	EXPECT_TRUE(FileSystem::GetAvailableDiskSpace("/").IsValid());
	EXPECT_FALSE(FileSystem::GetAvailableDiskSpace("/no/such/directory/here").IsValid());
}

} // namespace
} // namespace vellum
