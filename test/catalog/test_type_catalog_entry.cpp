#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"

namespace vellum {

namespace {

LogicalType BindNothing(const BindLogicalTypeInput &input) {
	return LogicalType::INTEGER;
}

class TypeCatalogEntryTest : public EntryTest {
protected:
	TypeCatalogEntryTest() : EntryTest("system") {}

	TypeCatalogEntry &Create(CreateTypeInfo &info) {
		return Schema().CreateType(Transaction(), info)->Cast<TypeCatalogEntry>();
	}
};

} // namespace

TEST_F(TypeCatalogEntryTest, RendersTheTypeWithoutItsAlias) {
	auto aliased = LogicalType::DECIMAL(10, 2);
	aliased.SetAlias("money");
	CreateTypeInfo info("money", aliased, BindNothing);
	info.internal = true;
	auto &entry = Create(info);
	EXPECT_EQ(entry.user_type.GetAlias(), "money");
	EXPECT_EQ(entry.bind_function, &BindNothing);
	EXPECT_EQ(entry.ToSQL(), "CREATE TYPE money AS DECIMAL(10,2);");

	CreateTypeInfo keyword_info("select", LogicalType::LIST(LogicalType::VARCHAR));
	keyword_info.internal = true;
	EXPECT_EQ(Create(keyword_info).ToSQL(), "CREATE TYPE \"select\" AS VARCHAR[];");
}

TEST_F(TypeCatalogEntryTest, InfoAndCopyDropTheFlags) {
	CreateTypeInfo info("t", LogicalType::INTEGER, BindNothing);
	info.internal = true;
	info.comment = Value("c");
	auto &entry = Create(info);
	EXPECT_TRUE(entry.internal);

	auto recreated = entry.GetInfo();
	auto &type_info = recreated->Cast<CreateTypeInfo>();
	EXPECT_EQ(type_info.catalog, "system");
	EXPECT_EQ(type_info.schema, "main");
	EXPECT_EQ(type_info.name, "t");
	EXPECT_EQ(type_info.logical_type, LogicalType::INTEGER);
	EXPECT_EQ(type_info.bind_function, &BindNothing);
	EXPECT_EQ(type_info.comment, Value("c"));
	EXPECT_FALSE(type_info.temporary);
	EXPECT_FALSE(type_info.internal);

	auto copy = entry.Copy(Context());
	EXPECT_FALSE(copy->temporary);
	EXPECT_FALSE(copy->internal);
	EXPECT_EQ(copy->Cast<TypeCatalogEntry>().user_type, LogicalType::INTEGER);

	CreateTypeInfo temporary_info("tt", LogicalType::VARCHAR);
	temporary_info.temporary = true;
	auto &temporary =
	    OtherSchema("temp").CreateType(OtherTransaction("temp"), temporary_info)->Cast<TypeCatalogEntry>();
	EXPECT_TRUE(temporary.temporary);
	EXPECT_FALSE(temporary.GetInfo()->temporary);
	EXPECT_FALSE(temporary.Copy(Context())->temporary);
}

} // namespace vellum
