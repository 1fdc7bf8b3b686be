#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

using namespace serialization_test;

TEST(ParseInfo, QualifiedNamesLeaveOutTheDefaultSchemaOnlyWithoutCatalog) {
	struct Case {
		const char *catalog;
		const char *schema;
		const char *name;
		const char *text;
	};
	const Case cases[] = {
	    {"", "", "t", "t"},
	    {"", "main", "t", "t"},
	    {"", "s", "t", "s.t"},
	    {"", "Main", "t", "Main.t"},
	    {"", "MAIN", "t", "MAIN.t"},
	    {"db", "main", "t", "db.main.t"},
	    {"db", "", "t", "db.t"},
	    {"", "", "", ""},
	    {"", "", "my table", "\"my table\""},
	    {"", "", "select", "\"select\""},
	    {"", "", "Table1", "Table1"},
	    {"my db", "order", "a\"b", "\"my db\".\"order\".\"a\"\"b\""},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(ParseInfo::QualifierToString(test_case.catalog, test_case.schema, test_case.name), test_case.text);
	}
}

TEST(ParseInfo, ObjectKindsHaveTheirKeywords) {
	struct Case {
		CatalogType type;
		const char *text;
	};
	const Case cases[] = {
	    {CatalogType::TABLE_ENTRY, "TABLE"},
	    {CatalogType::SCHEMA_ENTRY, "SCHEMA"},
	    {CatalogType::VIEW_ENTRY, "VIEW"},
	    {CatalogType::INDEX_ENTRY, "INDEX"},
	    {CatalogType::SEQUENCE_ENTRY, "SEQUENCE"},
	    {CatalogType::TYPE_ENTRY, "TYPE"},
	    {CatalogType::SCALAR_FUNCTION_ENTRY, "FUNCTION"},
	    {CatalogType::MACRO_ENTRY, "MACRO"},
	    {CatalogType::TABLE_MACRO_ENTRY, "MACRO TABLE"},
	    {CatalogType::SECRET_ENTRY, "SECRET"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(ParseInfo::TypeToString(test_case.type), test_case.text);
	}
	for (auto type : {CatalogType::TABLE_FUNCTION_ENTRY, CatalogType::AGGREGATE_FUNCTION_ENTRY,
	                  CatalogType::DATABASE_ENTRY, CatalogType::PREPARED_STATEMENT, CatalogType::INVALID}) {
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { ParseInfo::TypeToString(type); }),
		          "ParseInfo::TypeToString for CatalogType with type: " + std::string(EnumUtil::ToChars(type)) +
		              " not implemented");
	}
}

TEST(ParseInfo, RecordsWriteTheirKindFirst) {
	// A record kind without fields of its own writes the base alone.
	ParseInfo info(ParseInfoType::VACUUM_INFO);
	EXPECT_EQ(ToBytes(info), Concat({ByteProperty(100, 12), END}));
	EXPECT_EQ(PropertyNames(info), std::vector<std::string>{"100 info_type"});
	EXPECT_STREQ(EnumUtil::ToChars(ParseInfoType::UPDATE_EXTENSIONS_INFO), "UPDATE_EXTENSIONS_INFO");
	EXPECT_EQ(EnumUtil::FromString<ParseInfoType>("comment_on_column_info"), ParseInfoType::COMMENT_ON_COLUMN_INFO);

	// A record whose fields cannot be written yet refuses rather than writing its kind alone.
	DropInfo drop;
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { ToBytes(drop); }),
	          "Writing a DROP record is not implemented yet");
}

TEST(SampleOptions, DefaultsAndSeeds) {
	SampleOptions defaults;
	EXPECT_EQ(defaults.sample_size.type(), LogicalType::INTEGER);
	EXPECT_EQ(defaults.sample_size.GetValue<int32_t>(), 0);
	EXPECT_FALSE(defaults.is_percentage);
	EXPECT_EQ(defaults.method, SampleMethod::INVALID);
	EXPECT_FALSE(defaults.seed.IsValid());
	EXPECT_FALSE(defaults.repeatable);
	EXPECT_EQ(defaults.GetSeed(), -1);

	EXPECT_FALSE(SampleOptions(-5).seed.IsValid());
	EXPECT_EQ(SampleOptions(0).GetSeed(), 0);

	defaults.SetSeed(42);
	EXPECT_EQ(defaults.GetSeed(), 42);
	EXPECT_FALSE(defaults.repeatable);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { defaults.SetSeed(DConstants::INVALID_INDEX); }),
	          "optional_idx cannot be initialized with an invalid index");
	EXPECT_EQ(defaults.GetSeed(), 42);

	EXPECT_EQ(SampleMethodToString(SampleMethod::SYSTEM_SAMPLE), "System");
	EXPECT_EQ(SampleMethodToString(SampleMethod::BERNOULLI_SAMPLE), "Bernoulli");
	EXPECT_EQ(SampleMethodToString(SampleMethod::RESERVOIR_SAMPLE), "Reservoir");
	EXPECT_EQ(SampleMethodToString(SampleMethod::INVALID), "INVALID");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { SampleMethodToString(static_cast<SampleMethod>(7)); }),
	          "Enum value: unrecognized enum value \"7\" for enum \"SampleMethod\"");
}

unique_ptr<SampleOptions> Sample(Value size, bool percentage, SampleMethod method, int64_t seed) {
	auto result = make_uniq<SampleOptions>(seed);
	result->sample_size = std::move(size);
	result->is_percentage = percentage;
	result->method = method;
	return result;
}

TEST(SampleOptions, EqualityLooksAtTheRestOnlyWithSeeds) {
	auto tenth = Sample(Value::DOUBLE(10), true, SampleMethod::SYSTEM_SAMPLE, -1);
	auto rows = Sample(Value::BIGINT(20), false, SampleMethod::RESERVOIR_SAMPLE, -1);
	EXPECT_TRUE(SampleOptions::Equals(tenth.get(), rows.get()));
	EXPECT_TRUE(SampleOptions::Equals(nullptr, nullptr));
	EXPECT_FALSE(SampleOptions::Equals(tenth.get(), nullptr));
	EXPECT_FALSE(SampleOptions::Equals(nullptr, tenth.get()));

	auto seeded = Sample(Value::DOUBLE(10), true, SampleMethod::SYSTEM_SAMPLE, 1);
	EXPECT_FALSE(SampleOptions::Equals(seeded.get(), tenth.get()));
	EXPECT_FALSE(SampleOptions::Equals(tenth.get(), seeded.get()));

	struct Case {
		const char *name;
		unique_ptr<SampleOptions> other;
		bool equal;
	};
	vector<Case> cases;
	cases.push_back({"same", Sample(Value::DOUBLE(10), true, SampleMethod::SYSTEM_SAMPLE, 1), true});
	cases.push_back({"other seed", Sample(Value::DOUBLE(10), true, SampleMethod::SYSTEM_SAMPLE, 2), false});
	cases.push_back({"other size", Sample(Value::DOUBLE(11), true, SampleMethod::SYSTEM_SAMPLE, 1), false});
	cases.push_back({"rows", Sample(Value::DOUBLE(10), false, SampleMethod::SYSTEM_SAMPLE, 1), false});
	cases.push_back({"other method", Sample(Value::DOUBLE(10), true, SampleMethod::BERNOULLI_SAMPLE, 1), false});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		EXPECT_EQ(SampleOptions::Equals(seeded.get(), test_case.other.get()), test_case.equal);
	}
	// repeatable takes no part.
	auto repeatable = seeded->Copy();
	repeatable->repeatable = true;
	EXPECT_TRUE(SampleOptions::Equals(seeded.get(), repeatable.get()));

	auto null_size = Sample(Value(LogicalType::DOUBLE), true, SampleMethod::SYSTEM_SAMPLE, 1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { SampleOptions::Equals(seeded.get(), null_size.get()); }),
	          "Comparison on NULL values");
}

TEST(SampleOptions, CopyKeepsEveryField) {
	auto seeded = Sample(Value::DOUBLE(2.5), true, SampleMethod::BERNOULLI_SAMPLE, 9);
	seeded->repeatable = true;
	auto copy = seeded->Copy();
	EXPECT_EQ(copy->sample_size, Value::DOUBLE(2.5));
	EXPECT_TRUE(copy->is_percentage);
	EXPECT_EQ(copy->method, SampleMethod::BERNOULLI_SAMPLE);
	EXPECT_EQ(copy->GetSeed(), 9);
	EXPECT_TRUE(copy->repeatable);

	SampleOptions unseeded;
	EXPECT_FALSE(unseeded.Copy()->seed.IsValid());
}

} // namespace
} // namespace vellum
