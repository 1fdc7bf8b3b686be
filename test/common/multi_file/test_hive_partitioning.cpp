#include "multi_file_test_helpers.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/hive_partitioning.hpp"
#include "vellum/common/multi_file/multi_file_options.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/simple_multi_file_list.hpp"
#include "vellum/common/types/date.hpp"

namespace vellum {

namespace {

SimpleMultiFileList ListOf(vector<std::string> paths) {
	vector<OpenFileInfo> files;
	for (auto &path : paths) {
		files.emplace_back(path);
	}
	return SimpleMultiFileList(std::move(files));
}

} // namespace

TEST(HivePartitioning, ParseFindsKeyValueDirectories) {
	struct Case {
		std::string path;
		std::map<std::string, std::string> expected;
	};
	vector<Case> cases = {
	    {"data/year=2024/month=05/part0.parquet", {{"month", "05"}, {"year", "2024"}}},
	    {"C:\\data\\k=v\\f.csv", {{"k", "v"}}},
	    // the last segment is the file, never a partition
	    {"data/year=2024", {}},
	    // no text before the '=', a second '=', a '?' or a line break make no partition
	    {"=1/f", {}},
	    {"a=1=2/f", {}},
	    {"a=1?x/f", {}},
	    {"a=1\n/f", {}},
	    // the first occurrence of a key wins
	    {"a=1/a=2/f", {{"a", "1"}}},
	    {"a=%2F/f", {{"a", "%2F"}}},
	    {"a=/f", {{"a", ""}}},
	};
	for (auto &entry : cases) {
		EXPECT_EQ(HivePartitioning::Parse(entry.path), entry.expected) << entry.path;
	}
}

TEST(HivePartitioning, EscapeRoundTrips) {
	EXPECT_EQ(HivePartitioning::Escape("a b/c=d"), "a%20b%2Fc%3Dd");
	EXPECT_EQ(HivePartitioning::Unescape("a%20b%2fc%3Dd"), "a b/c=d");
	EXPECT_EQ(HivePartitioning::Unescape("100%"), "100%");
	EXPECT_EQ(HivePartitioning::Unescape(HivePartitioning::Escape("ümlaut-._~")), "ümlaut-._~");
	EXPECT_EQ(ErrorMessage([] { HivePartitioning::Unescape("%FF"); }).empty(), false);
}

using HiveOptions = MultiFileTest;

TEST_F(HiveOptions, PartitionValuesAreTyped) {
	EXPECT_EQ(HivePartitioning::GetValue(context, "year", "2024", LogicalType::BIGINT), Value::BIGINT(2024));
	EXPECT_TRUE(HivePartitioning::GetValue(context, "year", "null", LogicalType::BIGINT).IsNull());
	EXPECT_TRUE(HivePartitioning::GetValue(context, "year", "", LogicalType::BIGINT).IsNull());
	EXPECT_EQ(HivePartitioning::GetValue(context, "city", "", LogicalType::VARCHAR), Value(""));
	EXPECT_EQ(HivePartitioning::GetValue(context, "city", "New%20York", LogicalType::VARCHAR), Value("New York"));
	EXPECT_EQ(ErrorMessage([&] { HivePartitioning::GetValue(context, "year", "abc", LogicalType::BIGINT); }),
	          "Unable to cast 'abc' (from hive partition column 'YEAR') to: 'BIGINT'");
}

TEST_F(HiveOptions, DetectionSettlesPartitioningAndTypes) {
	auto files = ListOf({"d/year=2023/day=2023-01-05/city=x/a.csv", "d/year=2024/day=2024-02-01/city=2/b.csv"});
	MultiFileOptions options;
	options.AutoDetectHivePartitioning(files, context);
	EXPECT_TRUE(options.hive_partitioning);
	EXPECT_EQ(options.GetHiveLogicalType("year"), LogicalType::BIGINT);
	EXPECT_EQ(options.GetHiveLogicalType("day"), LogicalType::DATE);
	// one value that is no number makes the whole column text
	EXPECT_EQ(options.GetHiveLogicalType("city"), LogicalType::VARCHAR);
	EXPECT_EQ(options.GetHivePartitionValue("2023", "year", context), Value::BIGINT(2023));

	// different keys in different files: no partitioning
	auto mixed = ListOf({"d/year=2023/a.csv", "d/month=1/b.csv"});
	MultiFileOptions mixed_options;
	mixed_options.AutoDetectHivePartitioning(mixed, context);
	EXPECT_FALSE(mixed_options.hive_partitioning);

	// without autocast every key stays text
	MultiFileOptions plain;
	plain.hive_types_autocast = false;
	plain.AutoDetectHivePartitioning(files, context);
	EXPECT_TRUE(plain.hive_partitioning);
	EXPECT_EQ(plain.GetHiveLogicalType("year"), LogicalType::VARCHAR);
}

TEST_F(HiveOptions, CommonOptionsParse) {
	auto reader = MultiFileReader::CreateDefault("read_test");
	MultiFileOptions options;
	EXPECT_FALSE(options.AnySet());
	EXPECT_TRUE(reader->ParseOption("FILENAME", Value::BOOLEAN(true), options, context));
	EXPECT_TRUE(options.filename);
	EXPECT_EQ(options.filename_column, "filename");
	EXPECT_TRUE(reader->ParseOption("filename", Value("true"), options, context));
	EXPECT_EQ(options.filename_column, "true");
	EXPECT_TRUE(reader->ParseOption("hive_partitioning", Value::BOOLEAN(false), options, context));
	EXPECT_FALSE(options.hive_partitioning);
	EXPECT_FALSE(options.auto_detect_hive_partitioning);
	EXPECT_TRUE(reader->ParseOption("union_by_name", Value::BOOLEAN(true), options, context));
	EXPECT_TRUE(options.union_by_name);
	EXPECT_TRUE(options.AnySet());
	EXPECT_TRUE(reader->ParseOption("hive_types", Value::STRUCT({{"year", Value("INTEGER")}}), options, context));
	EXPECT_EQ(options.GetHiveLogicalType("year"), LogicalType::INTEGER);
	EXPECT_FALSE(reader->ParseOption("delimiter", Value(","), options, context));

	EXPECT_EQ(
	    ErrorMessage([&] { reader->ParseOption("union_by_name", Value(LogicalType::BOOLEAN), options, context); }),
	    "Cannot use NULL as argument for \"union_by_name\"");
	EXPECT_EQ(ErrorMessage([&] { reader->ParseOption("hive_types", Value("INTEGER"), options, context); }),
	          "'hive_types' only accepts a STRUCT('name':VARCHAR, ...), but 'VARCHAR' was provided");
	EXPECT_EQ(ErrorMessage([&] {
		          reader->ParseOption("hive_types", Value::STRUCT({{"year", Value::INTEGER(1)}}), options, context);
	          }),
	          "hive_types: 'year' must be a VARCHAR, instead: 'INTEGER' was provided");

	// types given while partitioning is switched off
	auto files = ListOf({"d/year=2023/a.csv"});
	EXPECT_EQ(ErrorMessage([&] { options.AutoDetectHivePartitioning(files, context); }),
	          "cannot disable hive_partitioning when hive_types is enabled");
}

TEST_F(HiveOptions, BindOptionsAppendsFileNameAndPartitionColumns) {
	auto reader = MultiFileReader::CreateDefault("read_test");
	auto files = ListOf({"d/year=2023/month=1/a.csv", "d/month=2/year=2024/b.csv"});
	MultiFileOptions options;
	options.filename = true;
	options.AutoDetectHivePartitioning(files, context);
	vector<LogicalType> types {LogicalType::INTEGER, LogicalType::VARCHAR};
	vector<std::string> names {"id", "YEAR"};
	MultiFileReaderBindData bind_data;
	reader->BindOptions(options, files, types, names, bind_data);
	// a file column named like a key becomes that partition column
	EXPECT_EQ(names, (vector<std::string> {"id", "YEAR", "filename", "month"}));
	EXPECT_EQ(types, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::BIGINT, LogicalType::VARCHAR,
	                                       LogicalType::BIGINT}));
	EXPECT_EQ(bind_data.filename_idx, 2u);
	ASSERT_EQ(bind_data.hive_partitioning_indexes.size(), 2u);
	EXPECT_EQ(bind_data.hive_partitioning_indexes[0].value, "month");
	EXPECT_EQ(bind_data.hive_partitioning_indexes[0].index, 3u);
	EXPECT_EQ(bind_data.hive_partitioning_indexes[1].value, "year");
	EXPECT_EQ(bind_data.hive_partitioning_indexes[1].index, 1u);

	// the file-name column may not shadow a file column
	vector<LogicalType> clash_types {LogicalType::VARCHAR};
	vector<std::string> clash_names {"filename"};
	MultiFileReaderBindData clash_bind;
	EXPECT_EQ(ErrorMessage([&] { reader->BindOptions(options, files, clash_types, clash_names, clash_bind); }),
	          "Option filename adds column \"filename\", but a column with this name is also in the file. Try "
	          "setting a different name: filename='<filename column name>'");

	// asked-for partitioning over files with different keys
	auto mismatched = ListOf({"d/year=2023/a.csv", "d/month=2/b.csv"});
	MultiFileOptions forced;
	forced.hive_partitioning = true;
	forced.auto_detect_hive_partitioning = false;
	vector<LogicalType> more_types;
	vector<std::string> more_names;
	MultiFileReaderBindData more_bind;
	EXPECT_EQ(ErrorMessage([&] { reader->BindOptions(forced, mismatched, more_types, more_names, more_bind); }),
	          "Hive partition mismatch between file \"d/year=2023/a.csv\" and \"d/month=2/b.csv\": key \"year\" not "
	          "found");
}

} // namespace vellum
