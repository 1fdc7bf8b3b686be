#include "multi_file_test_helpers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/glob_multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/simple_multi_file_list.hpp"

namespace vellum {

namespace {

vector<std::string> Paths(const vector<OpenFileInfo> &files) {
	vector<std::string> result;
	for (auto &file : files) {
		result.push_back(file.path);
	}
	return result;
}

} // namespace

using MultiFileList_ = MultiFileTest;

TEST_F(MultiFileList_, GlobsExpandSortedOnePatternAtATime) {
	auto b = Touch("data/b.csv");
	auto a = Touch("data/a.csv");
	auto c = Touch("data/sub/c.csv");
	Touch("data/notes.txt");
	auto single = Touch("single.csv");

	GlobMultiFileList list(context, {OpenFileInfo(single), OpenFileInfo(root + "/data/*.csv")},
	                       FileGlobOptions::DISALLOW_EMPTY);
	// the given pattern comes first, then each pattern's matches in sorted order
	EXPECT_EQ(list.GetFirstFile().path, single);
	EXPECT_EQ(list.GetExpandResult(), FileExpandResult::MULTIPLE_FILES);
	EXPECT_EQ(Paths(list.GetAllFiles()), (vector<std::string> {single, a, b}));
	EXPECT_EQ(list.GetTotalFileCount(), 3u);

	vector<std::string> iterated;
	for (auto &file : list.Files()) {
		iterated.push_back(file.path);
	}
	EXPECT_EQ(iterated, (vector<std::string> {single, a, b}));

	GlobMultiFileList recursive(context, {OpenFileInfo(root + "/data/**/*.csv")}, FileGlobOptions::DISALLOW_EMPTY);
	EXPECT_EQ(Paths(recursive.GetAllFiles()), (vector<std::string> {a, b, c}));

	auto copy = list.Copy();
	EXPECT_EQ(Paths(copy->GetAllFiles()), (vector<std::string> {single, a, b}));
}

TEST_F(MultiFileList_, MissingFilesRaiseErrorsNamingThePattern) {
	auto missing = root + "/nothing/*.csv";
	GlobMultiFileList strict(context, {OpenFileInfo(missing)}, FileGlobOptions::DISALLOW_EMPTY);
	EXPECT_EQ(ErrorMessage([&] { strict.GetAllFiles(); }), "No files found that match the pattern \"" + missing + "\"");

	GlobMultiFileList lenient(context, {OpenFileInfo(missing)}, FileGlobOptions::ALLOW_EMPTY);
	EXPECT_TRUE(lenient.IsEmpty());
	EXPECT_EQ(lenient.GetExpandResult(), FileExpandResult::NO_FILES);
	EXPECT_EQ(lenient.GetFirstFile().path, "");

	auto reader = MultiFileReader::CreateDefault("read_test");
	// a pattern without matches already fails in the glob; an empty argument list fails here
	EXPECT_EQ(
	    ErrorMessage([&] { reader->CreateFileList(context, vector<std::string>{}, FileGlobOptions::DISALLOW_EMPTY); }),
	    "read_test needs at least one file to read");
	EXPECT_TRUE(reader->CreateFileList(context, vector<std::string>{missing}, FileGlobOptions::ALLOW_EMPTY)->IsEmpty());
	EXPECT_EQ(ErrorMessage([&] {
		          reader->CreateFileList(context, vector<std::string> {root + "/**/x/**/*.csv"},
		                                 FileGlobOptions::DISALLOW_EMPTY);
	          }),
	          "Cannot use multiple '**' in one path");
}

TEST_F(MultiFileList_, ParsePathsTakesTextOrListOfText) {
	auto reader = MultiFileReader::CreateDefault("read_test");
	EXPECT_EQ(reader->ParsePaths(Value("a.csv")), (vector<std::string> {"a.csv"}));
	EXPECT_EQ(reader->ParsePaths(Value::LIST(LogicalType::VARCHAR, {Value("a.csv"), Value("b.csv")})),
	          (vector<std::string> {"a.csv", "b.csv"}));
	EXPECT_EQ(ErrorMessage([&] { reader->ParsePaths(Value(LogicalType::VARCHAR)); }),
	          "read_test cannot take NULL list as parameter");
	EXPECT_EQ(
	    ErrorMessage([&] { reader->ParsePaths(Value::LIST(LogicalType::VARCHAR, {Value(LogicalType::VARCHAR)})); }),
	    "read_test reader cannot take NULL input as parameter");

	auto value = MultiFileReader::CreateValueFromFileList({"x", "y"});
	EXPECT_EQ(reader->ParsePaths(value), (vector<std::string> {"x", "y"}));
	EXPECT_FALSE(MultiFileReader::CreateValueFromFileList({}).IsNull());
}

TEST_F(MultiFileList_, SimpleListScansInOrder) {
	SimpleMultiFileList list({OpenFileInfo("one"), OpenFileInfo("two")});
	MultiFileListScanData scan;
	list.InitializeScan(scan);
	OpenFileInfo file;
	ASSERT_TRUE(list.Scan(scan, file));
	EXPECT_EQ(file.path, "one");
	ASSERT_TRUE(list.Scan(scan, file));
	EXPECT_EQ(file.path, "two");
	EXPECT_FALSE(list.Scan(scan, file));
	EXPECT_EQ(file.path, "two");
	EXPECT_EQ(list.GetExpandResult(), FileExpandResult::MULTIPLE_FILES);
}

} // namespace vellum
