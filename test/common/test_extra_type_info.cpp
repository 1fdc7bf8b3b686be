#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

unique_ptr<ExtensionTypeInfo> Modifiers(vector<Value> values) {
	auto info = make_uniq<ExtensionTypeInfo>();
	for (auto &value : values) {
		info->modifiers.emplace_back(value);
	}
	return info;
}

TEST(ExtraTypeInfo, AliasOnlyKindsEqualMissingInformation) {
	StringTypeInfo nocase("nocase");
	StringTypeInfo other_collation("de");
	EXPECT_TRUE(nocase.Equals(&other_collation));
	EXPECT_TRUE(nocase.Equals(nullptr));

	ExtraTypeInfo json(ExtraTypeInfoType::GENERIC_TYPE_INFO, "JSON");
	ExtraTypeInfo json_too(ExtraTypeInfoType::GENERIC_TYPE_INFO, "JSON");
	EXPECT_FALSE(json.Equals(nullptr));
	EXPECT_TRUE(json.Equals(&json_too));

	// the kind of the right side is not looked at for these kinds
	DecimalTypeInfo decimal(18, 3);
	ExtraTypeInfo generic(ExtraTypeInfoType::GENERIC_TYPE_INFO);
	EXPECT_TRUE(generic.Equals(&decimal));
	EXPECT_FALSE(decimal.Equals(&generic));
}

TEST(ExtraTypeInfo, ParameterisedKindsCompareTheirFields) {
	DecimalTypeInfo money(18, 3);
	money.alias = "Money";
	DecimalTypeInfo money_lower(18, 3);
	money_lower.alias = "money";
	EXPECT_FALSE(money.Equals(&money_lower));
	EXPECT_FALSE(money.Equals(nullptr));

	StructTypeInfo ab({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	StructTypeInfo ab_again({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	StructTypeInfo upper_a({{"A", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	StructTypeInfo swapped({{"b", LogicalType::VARCHAR}, {"a", LogicalType::INTEGER}});
	EXPECT_TRUE(ab.Equals(&ab_again));
	EXPECT_FALSE(ab.Equals(&upper_a));
	EXPECT_FALSE(ab.Equals(&swapped));

	UserTypeInfo in_s1("c", "s1", "point", {});
	UserTypeInfo in_s2("c", "s2", "point", {Value::INTEGER(3)});
	UserTypeInfo other_name("c", "s1", "line", {});
	EXPECT_TRUE(in_s1.Equals(&in_s2));
	EXPECT_FALSE(in_s1.Equals(&other_name));

	ArrayTypeInfo any_size(LogicalType::INTEGER, 0);
	ArrayTypeInfo three(LogicalType::INTEGER, 3);
	EXPECT_FALSE(any_size.Equals(&three));

	AnyTypeInfo any_varchar(LogicalType::VARCHAR, 20);
	AnyTypeInfo any_varchar_cheaper(LogicalType::VARCHAR, 10);
	EXPECT_FALSE(any_varchar.Equals(&any_varchar_cheaper));

	AggregateStateTypeInfo sum_int(aggregate_state_t("sum", LogicalType::HUGEINT, {LogicalType::INTEGER}));
	AggregateStateTypeInfo sum_int_again(aggregate_state_t("sum", LogicalType::HUGEINT, {LogicalType::INTEGER}));
	AggregateStateTypeInfo sum_big(aggregate_state_t("sum", LogicalType::HUGEINT, {LogicalType::BIGINT}));
	EXPECT_TRUE(sum_int.Equals(&sum_int_again));
	EXPECT_FALSE(sum_int.Equals(&sum_big));

	TemplateTypeInfo k("K");
	TemplateTypeInfo v("V");
	EXPECT_FALSE(k.Equals(&v));

	ListTypeInfo list_int(LogicalType::INTEGER);
	EXPECT_FALSE(list_int.Equals(&k));
}

TEST(ExtraTypeInfo, ExtensionInformationComparesCommonModifiersAndSharedProperties) {
	auto ten_two = Modifiers({Value::INTEGER(10), Value::INTEGER(2)});
	auto ten = Modifiers({Value::INTEGER(10)});
	auto ten_double = Modifiers({Value::DOUBLE(10.0)});
	EXPECT_TRUE(ExtensionTypeInfo::Equals(ten_two.get(), ten.get()));
	EXPECT_FALSE(ExtensionTypeInfo::Equals(ten.get(), ten_double.get()));
	EXPECT_TRUE(ExtensionTypeInfo::Equals(ten.get(), nullptr));
	EXPECT_TRUE(ExtensionTypeInfo::Equals(nullptr, nullptr));

	auto nulls = Modifiers({Value(LogicalType::INTEGER)});
	auto nulls_too = Modifiers({Value(LogicalType::INTEGER)});
	EXPECT_TRUE(ExtensionTypeInfo::Equals(nulls.get(), nulls_too.get()));
	EXPECT_FALSE(ExtensionTypeInfo::Equals(nulls.get(), ten.get()));

	ExtensionTypeInfo srid;
	srid.properties["p"] = Value::INTEGER(4326);
	ExtensionTypeInfo no_property;
	ExtensionTypeInfo other_srid;
	other_srid.properties["p"] = Value::INTEGER(3857);
	EXPECT_TRUE(ExtensionTypeInfo::Equals(&srid, &no_property));
	EXPECT_FALSE(ExtensionTypeInfo::Equals(&srid, &other_srid));

	// labels are not compared
	ExtensionTypeInfo labelled;
	labelled.modifiers.emplace_back(Value::INTEGER(10), "ten");
	EXPECT_TRUE(ExtensionTypeInfo::Equals(&labelled, ten.get()));
}

TEST(ExtraTypeInfo, CopyAndDeepCopy) {
	ListTypeInfo list(LogicalType::LIST(LogicalType::INTEGER));
	list.alias = "x";
	list.extension_info = Modifiers({Value::INTEGER(1)});

	auto copy = list.Copy();
	EXPECT_EQ(copy->type, ExtraTypeInfoType::LIST_TYPE_INFO);
	EXPECT_EQ(copy->alias, "x");
	ASSERT_TRUE(copy->extension_info);
	EXPECT_NE(copy->extension_info.get(), list.extension_info.get());
	EXPECT_TRUE(copy->Equals(&list));
	// the child is copied as a value: its own information stays shared
	EXPECT_EQ(copy->Cast<ListTypeInfo>().child_type.AuxInfo(), list.child_type.AuxInfo());

	auto deep = list.DeepCopy();
	EXPECT_EQ(deep->alias, "");
	EXPECT_FALSE(deep->extension_info);
	EXPECT_NE(deep->Cast<ListTypeInfo>().child_type.AuxInfo(), list.child_type.AuxInfo());
	EXPECT_EQ(deep->Cast<ListTypeInfo>().child_type, list.child_type);

	// the base class and the other kinds copy themselves
	DecimalTypeInfo decimal(12, 4);
	auto decimal_copy = decimal.DeepCopy();
	EXPECT_EQ(decimal_copy->Cast<DecimalTypeInfo>().width, 12);
	EXPECT_EQ(decimal_copy->Cast<DecimalTypeInfo>().scale, 4);
}

TEST(ExtraTypeInfo, AssignmentKeepsOwnExtensionInformationWhenTheOtherHasNone) {
	ExtraTypeInfo target(ExtraTypeInfoType::GENERIC_TYPE_INFO, "a");
	target.extension_info = Modifiers({Value::INTEGER(1)});
	ExtraTypeInfo source(ExtraTypeInfoType::GENERIC_TYPE_INFO, "b");
	target = source;
	EXPECT_EQ(target.alias, "b");
	ASSERT_TRUE(target.extension_info);
	EXPECT_EQ(target.extension_info->modifiers.size(), 1u);

	source.extension_info = Modifiers({Value::INTEGER(1), Value::INTEGER(2)});
	target = source;
	EXPECT_EQ(target.extension_info->modifiers.size(), 2u);
	EXPECT_NE(target.extension_info.get(), source.extension_info.get());
}

} // namespace
} // namespace vellum
