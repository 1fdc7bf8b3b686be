#include "../helpers/error_capture.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

TEST(LogicalType, EnumerationsKeepTheirPersistedNumbers) {
	static_assert(sizeof(LogicalTypeId) == 1, "one byte");
	static_assert(sizeof(PhysicalType) == 1, "one byte");
	struct Row {
		LogicalTypeId id;
		int number;
	};
	const Row rows[] = {{LogicalTypeId::INVALID, 0},      {LogicalTypeId::SQLNULL, 1},       {LogicalTypeId::TEMPLATE, 5},
	                    {LogicalTypeId::BOOLEAN, 10},     {LogicalTypeId::TIMESTAMP_NS, 20}, {LogicalTypeId::UBIGINT, 31},
	                    {LogicalTypeId::TIMESTAMP_TZ, 32}, {LogicalTypeId::TIME_TZ, 34},     {LogicalTypeId::BIGNUM, 39},
	                    {LogicalTypeId::UHUGEINT, 49},    {LogicalTypeId::HUGEINT, 50},      {LogicalTypeId::UUID, 54},
	                    {LogicalTypeId::STRUCT, 100},     {LogicalTypeId::ARRAY, 108},       {LogicalTypeId::VARIANT, 109}};
	for (auto &row : rows) {
		EXPECT_EQ(static_cast<int>(row.id), row.number);
	}
	EXPECT_EQ(static_cast<int>(PhysicalType::INTERVAL), 21);
	EXPECT_EQ(static_cast<int>(PhysicalType::VARCHAR), 200);
	EXPECT_EQ(static_cast<int>(PhysicalType::BIT), 206);
	EXPECT_EQ(static_cast<int>(PhysicalType::INVALID), 255);
}

TEST(LogicalType, PhysicalTypeFollowsTheId) {
	struct Row {
		LogicalTypeId id;
		PhysicalType physical;
	};
	const Row rows[] = {
	    {LogicalTypeId::BOOLEAN, PhysicalType::BOOL},         {LogicalTypeId::TINYINT, PhysicalType::INT8},
	    {LogicalTypeId::SMALLINT, PhysicalType::INT16},       {LogicalTypeId::SQLNULL, PhysicalType::INT32},
	    {LogicalTypeId::DATE, PhysicalType::INT32},           {LogicalTypeId::TIME_NS, PhysicalType::INT64},
	    {LogicalTypeId::TIMESTAMP_TZ, PhysicalType::INT64},   {LogicalTypeId::UTINYINT, PhysicalType::UINT8},
	    {LogicalTypeId::USMALLINT, PhysicalType::UINT16},     {LogicalTypeId::UINTEGER, PhysicalType::UINT32},
	    {LogicalTypeId::POINTER, PhysicalType::UINT64},       {LogicalTypeId::UUID, PhysicalType::INT128},
	    {LogicalTypeId::UHUGEINT, PhysicalType::UINT128},     {LogicalTypeId::FLOAT, PhysicalType::FLOAT},
	    {LogicalTypeId::INTERVAL, PhysicalType::INTERVAL},    {LogicalTypeId::BIGNUM, PhysicalType::VARCHAR},
	    {LogicalTypeId::AGGREGATE_STATE, PhysicalType::VARCHAR}, {LogicalTypeId::VALIDITY, PhysicalType::BIT},
	    {LogicalTypeId::VARIANT, PhysicalType::STRUCT},       {LogicalTypeId::UNION, PhysicalType::STRUCT},
	    {LogicalTypeId::MAP, PhysicalType::LIST},             {LogicalTypeId::ARRAY, PhysicalType::ARRAY},
	    {LogicalTypeId::USER, PhysicalType::UNKNOWN},         {LogicalTypeId::ANY, PhysicalType::INVALID},
	    {LogicalTypeId::INTEGER_LITERAL, PhysicalType::INVALID}, {LogicalTypeId::LAMBDA, PhysicalType::INVALID},
	    {LogicalTypeId::DECIMAL, PhysicalType::INVALID},      {LogicalTypeId::ENUM, PhysicalType::INVALID}};
	for (auto &row : rows) {
		SCOPED_TRACE(LogicalTypeIdToString(row.id));
		LogicalType type(row.id);
		EXPECT_EQ(type.id(), row.id);
		EXPECT_EQ(type.InternalType(), row.physical);
		EXPECT_EQ(type.AuxInfo(), nullptr);
	}
	EXPECT_EQ(LogicalType().id(), LogicalTypeId::INVALID);
	EXPECT_EQ(LogicalType().InternalType(), PhysicalType::INVALID);
}

TEST(LogicalType, DecimalStorageFollowsTheWidth) {
	struct Row {
		uint8_t width;
		PhysicalType physical;
	};
	const Row rows[] = {{1, PhysicalType::INT16},   {4, PhysicalType::INT16},   {5, PhysicalType::INT32},
	                    {9, PhysicalType::INT32},   {10, PhysicalType::INT64},  {18, PhysicalType::INT64},
	                    {19, PhysicalType::INT128}, {38, PhysicalType::INT128}};
	for (auto &row : rows) {
		SCOPED_TRACE(static_cast<int>(row.width));
		EXPECT_EQ(LogicalType::DECIMAL(row.width, 0).InternalType(), row.physical);
	}
	EXPECT_EQ(ErrorMessage<InternalException>([] { LogicalType::DECIMAL(39, 0); }),
	          "Decimal has a width of 39 which is bigger than the maximum supported width of 38");
}

TEST(LogicalType, EqualityComparesIdAndParametersButHashOnlyTheId) {
	auto decimal = LogicalType::DECIMAL(18, 3);
	EXPECT_EQ(decimal, LogicalType::DECIMAL(18, 3));
	EXPECT_EQ(decimal.Hash(), LogicalType::DECIMAL(18, 3).Hash());
	EXPECT_NE(decimal, LogicalType::DECIMAL(18, 2));
	EXPECT_EQ(decimal.Hash(), LogicalType::DECIMAL(18, 2).Hash());
	EXPECT_NE(LogicalType(LogicalType::INTEGER), LogicalType(LogicalType::BIGINT));

	// the engine's 64-bit mix of the id
	uint64_t x = static_cast<uint8_t>(LogicalTypeId::INTEGER);
	x *= 0xd6e8feb86659fd93ULL;
	x ^= x >> 32;
	x *= 0xd6e8feb86659fd93ULL;
	x ^= x >> 32;
	EXPECT_EQ(LogicalType(LogicalType::INTEGER).Hash(), x);

	// a collation takes no part in equality, an alias does
	EXPECT_EQ(LogicalType::VARCHAR_COLLATION("nocase"), LogicalType(LogicalType::VARCHAR));
	EXPECT_EQ(LogicalType(LogicalType::VARCHAR), LogicalType::VARCHAR_COLLATION("nocase"));
	EXPECT_NE(LogicalType::JSON(), LogicalType(LogicalType::VARCHAR));
	EXPECT_NE(LogicalType(LogicalType::VARCHAR), LogicalType::JSON());
	EXPECT_EQ(LogicalType::JSON(), LogicalType::JSON());
}

TEST(LogicalType, CopiesShareTheirInformation) {
	auto list = LogicalType::LIST(LogicalType::INTEGER);
	LogicalType copy = list;
	EXPECT_EQ(copy.AuxInfo(), list.AuxInfo());
	LogicalType moved = std::move(copy);
	EXPECT_EQ(moved.AuxInfo(), list.AuxInfo());
	EXPECT_EQ(list.GetAuxInfoShrPtr().use_count(), 2);
	LogicalType assigned;
	assigned = moved;
	EXPECT_EQ(assigned.AuxInfo(), list.AuxInfo());
	EXPECT_EQ(assigned.InternalType(), PhysicalType::LIST);
}

TEST(LogicalType, PredicatesLookAtTheIdOnly) {
	struct Row {
		LogicalTypeId id;
		bool integral, numeric, is_signed, is_unsigned, floating, temporal, valid;
	};
	const Row rows[] = {
	    {LogicalTypeId::TINYINT, true, true, true, false, false, false, true},
	    {LogicalTypeId::HUGEINT, true, true, true, false, false, false, true},
	    {LogicalTypeId::UHUGEINT, true, true, false, true, false, false, true},
	    {LogicalTypeId::UBIGINT, true, true, false, true, false, false, true},
	    {LogicalTypeId::DECIMAL, false, true, false, false, false, false, true},
	    {LogicalTypeId::DOUBLE, false, true, false, false, true, false, true},
	    {LogicalTypeId::BOOLEAN, false, false, false, false, false, false, true},
	    {LogicalTypeId::DATE, false, false, false, false, false, true, true},
	    {LogicalTypeId::TIME_TZ, false, false, false, false, false, true, true},
	    {LogicalTypeId::TIMESTAMP_NS, false, false, false, false, false, true, true},
	    {LogicalTypeId::TIME_NS, false, false, false, false, false, false, true},
	    {LogicalTypeId::INTERVAL, false, false, false, false, false, false, true},
	    {LogicalTypeId::SQLNULL, false, false, false, false, false, false, true},
	    {LogicalTypeId::UNKNOWN, false, false, false, false, false, false, false},
	    {LogicalTypeId::INVALID, false, false, false, false, false, false, false},
	    {LogicalTypeId::VARIANT, false, false, false, false, false, false, true}};
	for (auto &row : rows) {
		SCOPED_TRACE(LogicalTypeIdToString(row.id));
		LogicalType type(row.id);
		EXPECT_EQ(type.IsIntegral(), row.integral);
		EXPECT_EQ(type.IsNumeric(), row.numeric);
		EXPECT_EQ(LogicalType::IsNumeric(row.id), row.numeric);
		EXPECT_EQ(type.IsSigned(), row.is_signed);
		EXPECT_EQ(type.IsUnsigned(), row.is_unsigned);
		EXPECT_EQ(type.IsFloating(), row.floating);
		EXPECT_EQ(type.IsTemporal(), row.temporal);
		EXPECT_EQ(type.IsValid(), row.valid);
	}
	EXPECT_TRUE(LogicalType::LIST(LogicalType::INTEGER).IsNested());
	EXPECT_TRUE(LogicalType::VARIANT().IsNested());
	EXPECT_FALSE(LogicalType(LogicalType::VARCHAR).IsNested());
}

TEST(LogicalType, CompletenessAndTemplates) {
	auto t = LogicalType::TEMPLATE("T");
	struct Row {
		const char *name;
		LogicalType type;
		bool complete;
	};
	const Row rows[] = {
	    {"DECIMAL(18,3)", LogicalType::DECIMAL(18, 3), true},
	    {"DECIMAL without width", LogicalType(LogicalTypeId::DECIMAL), false},
	    {"DECIMAL(0,0)", LogicalType::DECIMAL(0, 0), false},
	    {"DECIMAL(38,40)", LogicalType::DECIMAL(38, 40), false},
	    {"LIST(INTEGER)", LogicalType::LIST(LogicalType::INTEGER), true},
	    {"LIST without child", LogicalType(LogicalTypeId::LIST), false},
	    {"LIST(ANY)", LogicalType::LIST(LogicalType::ANY), false},
	    {"STRUCT()", LogicalType::STRUCT({}), false},
	    {"STRUCT(a LIST(T))", LogicalType::STRUCT({{"a", LogicalType::LIST(t)}}), false},
	    {"MAP(VARCHAR, UNKNOWN)", LogicalType::MAP(LogicalType::VARCHAR, LogicalType::UNKNOWN), false},
	    {"ARRAY(INVALID, 2)", LogicalType::ARRAY(LogicalType(), 2), false},
	    {"ENUM without dictionary", LogicalType(LogicalTypeId::ENUM), false},
	    {"VARIANT", LogicalType::VARIANT(), true},
	    {"VARIANT without layout", LogicalType(LogicalTypeId::VARIANT), false},
	    {"SQLNULL", LogicalType(LogicalType::SQLNULL), true},
	    {"USER", LogicalType::USER("my_type"), true},
	    {"TEMPLATE", t, false}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(row.type.IsComplete(), row.complete);
	}

	EXPECT_TRUE(t.IsTemplated());
	EXPECT_TRUE(LogicalType::LIST(t).IsTemplated());
	EXPECT_TRUE(LogicalType::MAP(LogicalType::VARCHAR, t).IsTemplated());
	EXPECT_TRUE(LogicalType::UNION({{"a", LogicalType::INTEGER}, {"b", t}}).IsTemplated());
	EXPECT_TRUE(LogicalType::ARRAY(t, 3).IsTemplated());
	EXPECT_FALSE(LogicalType(LogicalTypeId::LIST).IsTemplated());
	EXPECT_FALSE(LogicalType::LIST(LogicalType::INTEGER).IsTemplated());
}

TEST(LogicalType, RegularUpdateStopsAtListsMapsUnionsAndArrays) {
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	EXPECT_FALSE(LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", int_list}}).SupportsRegularUpdate());
	EXPECT_TRUE(LogicalType::STRUCT({{"a", LogicalType::INTEGER},
	                                 {"b", LogicalType::STRUCT({{"c", LogicalType::VARCHAR}})}})
	                .SupportsRegularUpdate());
	EXPECT_FALSE(int_list.SupportsRegularUpdate());
	EXPECT_FALSE(LogicalType::ARRAY(LogicalType::INTEGER, 2).SupportsRegularUpdate());
	EXPECT_FALSE(LogicalType::UNION({{"a", LogicalType::INTEGER}}).SupportsRegularUpdate());
	EXPECT_TRUE(LogicalType(LogicalType::VARCHAR).SupportsRegularUpdate());
	// every type of the fixed list answers, the nested ones without children included
	for (auto &type : LogicalType::AllTypes()) {
		SCOPED_TRACE(type.ToString());
		auto id = type.id();
		bool updated_out_of_place = id == LogicalTypeId::LIST || id == LogicalTypeId::MAP || id == LogicalTypeId::UNION ||
		                        id == LogicalTypeId::ARRAY;
		EXPECT_EQ(type.SupportsRegularUpdate(), !updated_out_of_place);
	}
}

TEST(LogicalType, AliasesAreSharedUntilCopied) {
	auto json = LogicalType::JSON();
	EXPECT_TRUE(json.IsJSONType());
	EXPECT_TRUE(json.HasAlias());
	EXPECT_EQ(json.GetAlias(), "JSON");

	LogicalType lower(LogicalType::VARCHAR);
	lower.SetAlias("json");
	EXPECT_FALSE(lower.IsJSONType());
	LogicalType blob(LogicalType::BLOB);
	blob.SetAlias("JSON");
	EXPECT_FALSE(blob.IsJSONType());

	// a plain copy shares the information object, so the alias shows through
	auto original = LogicalType::DECIMAL(10, 2);
	auto shared_copy = original;
	shared_copy.SetAlias("money");
	EXPECT_EQ(original.GetAlias(), "money");

	// a Copy owns its information
	auto other = LogicalType::DECIMAL(10, 2);
	auto private_copy = other.Copy();
	private_copy.SetAlias("money");
	EXPECT_FALSE(other.HasAlias());
	EXPECT_EQ(private_copy.GetAlias(), "money");
	EXPECT_EQ(DecimalType::GetWidth(private_copy), 10);

	// a USER type's alias is its name
	EXPECT_EQ(LogicalType::USER("point").GetAlias(), "point");
	EXPECT_TRUE(LogicalType::USER("point").HasAlias());
	EXPECT_FALSE(LogicalType::USER("").HasAlias());
	EXPECT_FALSE(LogicalType(LogicalType::INTEGER).HasAlias());
	EXPECT_EQ(LogicalType(LogicalType::INTEGER).GetAlias(), "");
}

TEST(LogicalType, ExtensionInformationAttachesToAnyType) {
	LogicalType type(LogicalType::BLOB);
	EXPECT_FALSE(type.HasExtensionInfo());
	EXPECT_FALSE(type.GetExtensionInfo());
	auto info = make_uniq<ExtensionTypeInfo>();
	info->modifiers.emplace_back(Value::INTEGER(4326));
	type.SetExtensionInfo(std::move(info));
	ASSERT_TRUE(type.HasExtensionInfo());
	EXPECT_EQ(type.AuxInfo()->type, ExtraTypeInfoType::GENERIC_TYPE_INFO);
	EXPECT_EQ(type.GetExtensionInfo()->modifiers.size(), 1u);
	EXPECT_FALSE(type.HasAlias());

	// replacing keeps the information object and swaps the extension information
	auto before = type.AuxInfo();
	type.SetExtensionInfo(make_uniq<ExtensionTypeInfo>());
	EXPECT_EQ(type.AuxInfo(), before);
	EXPECT_TRUE(type.GetExtensionInfo()->modifiers.empty());
}

TEST(LogicalType, FixedTypeLists) {
	auto numeric = LogicalType::Numeric();
	ASSERT_EQ(numeric.size(), 13u);
	EXPECT_EQ(numeric[0].id(), LogicalTypeId::TINYINT);
	EXPECT_EQ(numeric[7].id(), LogicalTypeId::DECIMAL);
	EXPECT_EQ(numeric[7].InternalType(), PhysicalType::INVALID);
	EXPECT_EQ(numeric[12].id(), LogicalTypeId::UHUGEINT);
	for (auto &type : numeric) {
		EXPECT_TRUE(type.IsNumeric());
	}
	auto integral = LogicalType::Integral();
	ASSERT_EQ(integral.size(), 10u);
	EXPECT_EQ(integral[4].id(), LogicalTypeId::HUGEINT);
	EXPECT_EQ(integral[5].id(), LogicalTypeId::UTINYINT);
	EXPECT_EQ(LogicalType::Real().size(), 2u);
	auto all = LogicalType::AllTypes();
	ASSERT_EQ(all.size(), 30u);
	EXPECT_EQ(all[0].id(), LogicalTypeId::BOOLEAN);
	EXPECT_EQ(all[22].id(), LogicalTypeId::LIST);
	EXPECT_EQ(all[22].AuxInfo(), nullptr);
	EXPECT_EQ(all[29].id(), LogicalTypeId::ARRAY);
}

TEST(LogicalType, NormalizeCommitsBindingTimeTypes) {
	EXPECT_EQ(LogicalType::NormalizeType(LogicalTypeId::STRING_LITERAL), LogicalType(LogicalType::VARCHAR));
	EXPECT_EQ(LogicalType::NormalizeType(LogicalType::INTEGER_LITERAL(Value::INTEGER(5))),
	          LogicalType(LogicalType::INTEGER));
	auto decimal = LogicalType::DECIMAL(4, 1);
	EXPECT_EQ(LogicalType::NormalizeType(decimal).AuxInfo(), decimal.AuxInfo());
	EXPECT_EQ(ErrorMessage<ParameterNotResolvedException>(
	              [] { LogicalType::NormalizeType(LogicalType(LogicalType::UNKNOWN)); }),
	          "Parameter types could not be resolved");
}

TEST(LogicalType, DeepCopySharesNothingButEnumDictionaries) {
	auto inner = LogicalType::LIST(LogicalType::INTEGER);
	auto outer = LogicalType::STRUCT({{"a", inner}, {"b", LogicalType::ARRAY(inner, 2)}});
	outer.SetAlias("pair");

	auto copy = outer.Copy();
	EXPECT_EQ(copy, outer);
	EXPECT_NE(copy.AuxInfo(), outer.AuxInfo());
	EXPECT_EQ(copy.GetAlias(), "pair");
	// Copy copies child types as values, which still share their information
	EXPECT_EQ(StructType::GetChildType(copy, 0).AuxInfo(), inner.AuxInfo());

	auto deep = outer.DeepCopy();
	EXPECT_NE(StructType::GetChildType(deep, 0).AuxInfo(), inner.AuxInfo());
	EXPECT_NE(ArrayType::GetChildType(StructType::GetChildType(deep, 1)).AuxInfo(), inner.AuxInfo());
	// rebuilt information carries no alias
	EXPECT_FALSE(deep.HasAlias());
	EXPECT_EQ(StructType::GetChildType(deep, 0), inner);
}

TEST(PhysicalType, NamesSizesAndClasses) {
	struct Row {
		PhysicalType type;
		const char *name;
		idx_t size;
		bool constant_size, integral, numeric;
	};
	const Row rows[] = {{PhysicalType::BOOL, "BOOL", 1, true, false, false},
	                    {PhysicalType::INT8, "INT8", 1, true, true, true},
	                    {PhysicalType::UINT16, "UINT16", 2, true, true, true},
	                    {PhysicalType::FLOAT, "FLOAT", 4, true, false, true},
	                    {PhysicalType::INT64, "INT64", 8, true, true, true},
	                    {PhysicalType::INTERVAL, "INTERVAL", 16, true, false, false},
	                    {PhysicalType::LIST, "LIST", 16, false, false, false},
	                    {PhysicalType::STRUCT, "STRUCT", 0, false, false, false},
	                    {PhysicalType::ARRAY, "ARRAY", 0, false, false, false},
	                    {PhysicalType::VARCHAR, "VARCHAR", 16, false, false, false},
	                    {PhysicalType::UINT128, "UINT128", 16, true, true, true},
	                    {PhysicalType::INT128, "INT128", 16, true, true, true},
	                    {PhysicalType::UNKNOWN, "UNKNOWN", 0, false, false, false},
	                    {PhysicalType::BIT, "BIT", 1, false, false, false}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(TypeIdToString(row.type), row.name);
		EXPECT_EQ(GetTypeIdSize(row.type), row.size);
		EXPECT_EQ(TypeIsConstantSize(row.type), row.constant_size);
		EXPECT_EQ(TypeIsIntegral(row.type), row.integral);
		EXPECT_EQ(TypeIsInteger(row.type), row.integral);
		EXPECT_EQ(TypeIsNumeric(row.type), row.numeric);
	}
	EXPECT_EQ(TypeIdToString(PhysicalType::INVALID), "INVALID");
	EXPECT_EQ(TypeIdToString(static_cast<PhysicalType>(42)), "INVALID");
	EXPECT_EQ(ErrorMessage<InternalException>([] { GetTypeIdSize(PhysicalType::INVALID); }),
	          "Invalid PhysicalType for GetTypeIdSize");
	EXPECT_EQ(GetTypeId<int32_t>(), PhysicalType::INT32);
	EXPECT_EQ(GetTypeId<hugeint_t>(), PhysicalType::INT128);
	EXPECT_EQ(GetTypeId<double>(), PhysicalType::DOUBLE);
}

} // namespace
} // namespace vellum
