#include "vellum/catalog/dependency_list.hpp"

#include "../common/serialization_test_helpers.hpp"
#include "catalog_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

LogicalDependency Dependency(CatalogType type, const std::string &schema, const std::string &name,
                             const std::string &catalog) {
	CatalogEntryInfo entry;
	entry.type = type;
	entry.schema = schema;
	entry.name = name;
	return LogicalDependency(nullptr, entry, catalog);
}

Bytes DependencyObject(uint8_t type, const std::string &schema, const std::string &name, const std::string &catalog) {
	return Concat({Field(100), ByteProperty(100, type), StringProperty(101, schema), StringProperty(102, name), END,
	               StringProperty(101, catalog), END});
}

TEST(SerializeDependencyList, DependencyLayout) {
	auto dependency = Dependency(CatalogType::TABLE_ENTRY, "main", "t", "db");
	auto bytes = ToBytes(dependency);
	EXPECT_EQ(bytes, DependencyObject(1, "main", "t", "db"));
	EXPECT_EQ(FromBytes<LogicalDependency>(bytes), dependency);

	CatalogEntryInfo schema_entry;
	schema_entry.type = CatalogType::SCHEMA_ENTRY;
	EXPECT_EQ(ToBytes(schema_entry), Concat({ByteProperty(100, 2), END}));
}

TEST(SerializeDependencyList, SetIsAlwaysWrittenAndRepeatsCollapse) {
	LogicalDependencyList empty;
	EXPECT_EQ(ToBytes(empty), Concat({Field(100), Unsigned(0), END}));
	EXPECT_EQ(FromBytes<LogicalDependencyList>(ToBytes(empty)), empty);

	auto twice = Concat({Field(100), Unsigned(2), DependencyObject(8, "main", "mood", "db"),
	                     DependencyObject(8, "main", "mood", "db"), END});
	auto read = FromBytes<LogicalDependencyList>(twice);
	EXPECT_EQ(read.Set().size(), 1u);

	LogicalDependencyList list;
	list.AddDependency(Dependency(CatalogType::TABLE_ENTRY, "main", "t", "db"));
	list.AddDependency(Dependency(CatalogType::TYPE_ENTRY, "s", "mood", "db"));
	EXPECT_EQ(FromBytes<LogicalDependencyList>(ToBytes(list)), list);
}

TEST(SerializeDependencyList, CatalogOnTheReaderStackNamesTheDependency) {
	auto bytes = DependencyObject(1, "main", "t", "old_name");
	EXPECT_EQ(FromBytes<LogicalDependency>(bytes).catalog, "old_name");
	EXPECT_EQ(FromBytes<LogicalDependency>(DependencyObject(1, "main", "t", "")).catalog, "");

	TestDatabase database;
	auto &catalog = database.GetCatalog();
	auto read =
	    FromBytes<LogicalDependency>(bytes, [&](Deserializer &deserializer) { deserializer.PushContext(catalog); });
	EXPECT_EQ(read.catalog, "memdb");
}

TEST(SerializeDependencyList, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	EXPECT_EQ(PropertyNames(CatalogEntryInfo()), (Names{"100 type", "101 schema", "102 name"}));
	EXPECT_EQ(PropertyNames(Dependency(CatalogType::TABLE_ENTRY, "main", "t", "db")),
	          (Names{"100 entry", "101 catalog"}));
	EXPECT_EQ(PropertyNames(LogicalDependencyList()), (Names{"100 set"}));
}

} // namespace
} // namespace vellum
