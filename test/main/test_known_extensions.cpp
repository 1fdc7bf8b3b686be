#include "vellum/main/extension_entries.hpp"
#include "vellum/main/extension_helper.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vellum {
namespace {

TEST(KnownExtensions, TheFixedListsAnswerExactlyAfterNormalisation) {
	EXPECT_FALSE(ExtensionHelper::CanAutoloadExtension(""));
	EXPECT_FALSE(ExtensionHelper::CanAutoloadExtension("JSON")) << "callers normalise first";
	EXPECT_TRUE(ExtensionHelper::CanAutoloadExtension("json"));
	EXPECT_TRUE(ExtensionHelper::CanAutoloadExtension("longwire"));

	EXPECT_EQ(ExtensionHelper::ApplyExtensionAlias("HTTPS"), "longwire");
	EXPECT_EQ(ExtensionHelper::ApplyExtensionAlias("S3"), "longwire");
	EXPECT_EQ(ExtensionHelper::ApplyExtensionAlias("Parquet"), "parquet");
	EXPECT_EQ(ExtensionHelper::ApplyExtensionAlias("Some_Other"), "some_other");

	EXPECT_TRUE(ExtensionHelper::AllowAutoInstall("harrowfold"));
	EXPECT_FALSE(ExtensionHelper::AllowAutoInstall("parquet"));

	// the rows the extension listing starts with, and every linked one is marked as such
	ASSERT_GT(ExtensionHelper::DefaultExtensionCount(), 1u);
	auto first = ExtensionHelper::GetDefaultExtension(0);
	EXPECT_STREQ(first.name, "core_functions");
	EXPECT_TRUE(first.linked);
	for (idx_t index = 0; index < ExtensionHelper::DefaultExtensionCount(); index++) {
		auto row = ExtensionHelper::GetDefaultExtension(index);
		if (std::string(row.name) == "longwire" || std::string(row.name) == "tarnmere") {
			EXPECT_FALSE(row.linked) << row.name;
		}
	}
}

TEST(KnownExtensions, TheTablesNameTheProvidingExtension) {
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries("JSON", EXTENSION_TYPES), "json");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries("no_such_type", EXTENSION_TYPES), "");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries("parquet", EXTENSION_COPY_FUNCTIONS), "parquet");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries("TimeZone", EXTENSION_SETTINGS), "icu");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries("s3://", EXTENSION_FILE_PREFIXES), "longwire");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries(".jsonl", EXTENSION_FILE_POSTFIXES), "json");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries(".ndjson?", EXTENSION_FILE_CONTAINS), "json");
	EXPECT_EQ(ExtensionHelper::FindExtensionInEntries("s3", EXTENSION_SECRET_TYPES), "longwire");

	auto read_parquet = ExtensionHelper::FindExtensionInFunctionEntries("READ_PARQUET", EXTENSION_FUNCTIONS);
	EXPECT_EQ(read_parquet,
	          (vector<std::pair<std::string, CatalogType>>{{"parquet", CatalogType::TABLE_FUNCTION_ENTRY}}));
	// a name that two extensions provide yields both rows, in table order
	auto age = ExtensionHelper::FindExtensionInFunctionEntries("age", EXTENSION_FUNCTIONS);
	EXPECT_EQ(age, (vector<std::pair<std::string, CatalogType>>{{"core_functions", CatalogType::SCALAR_FUNCTION_ENTRY},
	                                                            {"icu", CatalogType::SCALAR_FUNCTION_ENTRY}}));
	EXPECT_TRUE(ExtensionHelper::FindExtensionInFunctionEntries("no_such_function", EXTENSION_FUNCTIONS).empty());
}

} // namespace
} // namespace vellum
