#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/storage/statistics/column_statistics.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

LogicalType StructOf(child_list_t<LogicalType> fields) {
	return LogicalType::STRUCT(std::move(fields));
}

BaseStatistics RoundTrip(const BaseStatistics &stats) {
	MemoryStream stream;
	BinarySerializer serializer(stream);
	serializer.OnObjectBegin();
	stats.Serialize(serializer);
	serializer.OnObjectEnd();
	stream.Rewind();
	BinaryDeserializer deserializer(stream);
	deserializer.PushContext(stats.GetType());
	deserializer.OnObjectBegin();
	auto result = BaseStatistics::Deserialize(deserializer);
	deserializer.OnObjectEnd();
	deserializer.PopContext<const LogicalType &>();
	return result;
}

TEST(BaseStatistics, KindFollowsThePhysicalType) {
	struct Case {
		LogicalType type;
		StatisticsType expected;
	};
	vector<Case> cases = {{LogicalType(LogicalTypeId::INTEGER), StatisticsType::NUMERIC_STATS},
	                      {LogicalType(LogicalTypeId::DATE), StatisticsType::NUMERIC_STATS},
	                      {LogicalType(LogicalTypeId::BOOLEAN), StatisticsType::NUMERIC_STATS},
	                      {LogicalType(LogicalTypeId::VARCHAR), StatisticsType::STRING_STATS},
	                      {LogicalType(LogicalTypeId::BLOB), StatisticsType::STRING_STATS},
	                      {LogicalType(LogicalTypeId::INTERVAL), StatisticsType::BASE_STATS},
	                      {LogicalType(LogicalTypeId::VALIDITY), StatisticsType::BASE_STATS},
	                      {LogicalType(LogicalTypeId::SQLNULL), StatisticsType::BASE_STATS},
	                      {LogicalType::LIST(LogicalType(LogicalTypeId::INTEGER)), StatisticsType::LIST_STATS},
	                      {LogicalType::ARRAY(LogicalType(LogicalTypeId::INTEGER), 3), StatisticsType::ARRAY_STATS},
	                      {StructOf({{"a", LogicalType(LogicalTypeId::INTEGER)}}), StatisticsType::STRUCT_STATS}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString());
		EXPECT_EQ(BaseStatistics::GetStatsType(test_case.type), test_case.expected);
	}
}

TEST(BaseStatistics, EmptyUnknownAndConstant) {
	auto empty = BaseStatistics::CreateEmpty(LogicalType(LogicalTypeId::INTEGER));
	EXPECT_FALSE(empty.CanHaveNull());
	EXPECT_TRUE(empty.CanHaveNoNull());
	EXPECT_EQ(NumericStats::GetMin<int32_t>(empty), std::numeric_limits<int32_t>::max());
	EXPECT_EQ(NumericStats::GetMax<int32_t>(empty), std::numeric_limits<int32_t>::min());
	EXPECT_FALSE(NumericStats::HasMinMax(empty));

	auto validity = BaseStatistics::CreateEmpty(LogicalType(LogicalTypeId::VALIDITY));
	EXPECT_FALSE(validity.CanHaveNull());
	EXPECT_FALSE(validity.CanHaveNoNull());

	auto unknown = BaseStatistics::CreateUnknown(StructOf(
	    {{"a", LogicalType(LogicalTypeId::INTEGER)}, {"b", LogicalType(LogicalTypeId::VARCHAR)}}));
	EXPECT_TRUE(unknown.CanHaveNull());
	EXPECT_TRUE(StructStats::GetChildStats(unknown, 1).CanHaveNull());
	EXPECT_FALSE(NumericStats::HasMin(StructStats::GetChildStats(unknown, 0)));

	auto null_constant = BaseStatistics::FromConstant(Value(LogicalType(LogicalTypeId::INTEGER)));
	EXPECT_EQ(null_constant.GetDistinctCount(), 1u);
	EXPECT_TRUE(null_constant.CanHaveNull());
	EXPECT_FALSE(null_constant.CanHaveNoNull());
	EXPECT_FALSE(NumericStats::HasMin(null_constant));

	auto list_constant = BaseStatistics::FromConstant(Value::LIST(
	    LogicalType(LogicalTypeId::INTEGER), {Value::INTEGER(1), Value(LogicalType(LogicalTypeId::INTEGER)),
	                                          Value::INTEGER(3)}));
	auto &elements = ListStats::GetChildStats(list_constant);
	EXPECT_TRUE(elements.CanHaveNull());
	EXPECT_TRUE(elements.CanHaveNoNull());
	// A bound survives a merge only when both sides know it, and the NULL element knows none.
	EXPECT_FALSE(NumericStats::HasMin(elements));
	EXPECT_FALSE(list_constant.CanHaveNull());
}

TEST(BaseStatistics, StructNullFlagsReachTheFieldsOneWay) {
	auto stats = BaseStatistics::CreateEmpty(StructOf({{"a", LogicalType(LogicalTypeId::INTEGER)}}));
	stats.SetHasNull();
	EXPECT_TRUE(StructStats::GetChildStats(stats, 0).CanHaveNull());
	stats.Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
	EXPECT_FALSE(stats.CanHaveNull());
	EXPECT_TRUE(StructStats::GetChildStats(stats, 0).CanHaveNull());
	EXPECT_THROW(
	    {
		    try {
			    StructStats::GetChildStats(stats, 1);
		    } catch (InternalException &ex) {
			    EXPECT_NE(std::string(ex.what()).find("there are no stats for this index"), std::string::npos);
			    throw;
		    }
	    },
	    InternalException);
}

TEST(NumericStatistics, UpdateMergeAndConstant) {
	auto stats = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::SMALLINT));
	NumericStats::Update<int16_t>(stats, 5);
	EXPECT_TRUE(NumericStats::HasMinMax(stats));
	EXPECT_TRUE(stats.IsConstant());
	NumericStats::Update<int16_t>(stats, -3);
	EXPECT_FALSE(stats.IsConstant());
	EXPECT_EQ(NumericStats::Min(stats), Value::SMALLINT(-3));
	EXPECT_EQ(NumericStats::Max(stats), Value::SMALLINT(5));

	auto other = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::SMALLINT));
	NumericStats::Update<int16_t>(other, 100);
	stats.Merge(other);
	EXPECT_EQ(NumericStats::Max(stats), Value::SMALLINT(100));
	stats.Merge(NumericStats::CreateUnknown(LogicalType(LogicalTypeId::SMALLINT)));
	EXPECT_FALSE(NumericStats::HasMin(stats));
	EXPECT_TRUE(NumericStats::MinOrNull(stats).IsNull());
	EXPECT_THROW(NumericStats::Min(stats), InternalException);

	// NaN lies above every other float.
	auto floats = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::FLOAT));
	NumericStats::Update<float>(floats, 1.0f);
	NumericStats::Update<float>(floats, std::nanf(""));
	EXPECT_TRUE(std::isnan(NumericStats::GetMax<float>(floats)));
	EXPECT_EQ(NumericStats::GetMin<float>(floats), 1.0f);

	EXPECT_THROW(NumericStats::SetMin(stats, Value::BIGINT(1)), InternalException);
}

TEST(StringStatistics, PrefixesLengthAndUnicode) {
	auto stats = StringStats::CreateEmpty(LogicalType(LogicalTypeId::VARCHAR));
	StringStats::Update(stats, string_t("abcdefghij"));
	StringStats::Update(stats, string_t("abcdefghzz"));
	EXPECT_EQ(StringStats::Min(stats), "abcdefgh");
	EXPECT_EQ(StringStats::Max(stats), "abcdefgh");
	EXPECT_EQ(StringStats::MaxStringLength(stats), 10u);
	EXPECT_FALSE(StringStats::CanContainUnicode(stats));
	StringStats::Update(stats, string_t("h\xc3\xa9llo"));
	EXPECT_TRUE(StringStats::CanContainUnicode(stats));

	auto strict = StringStats::CreateEmpty(LogicalType(LogicalTypeId::VARCHAR));
	try {
		StringStats::Update(strict, string_t("\xff\xfe", 2));
		FAIL() << "invalid UTF-8 was accepted";
	} catch (InvalidInputException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Invalid unicode (byte sequence mismatch) detected in segment "
		                                      "statistics update"),
		          std::string::npos);
	}
	// Blobs are bytes: no UTF-8 analysis.
	auto blob = StringStats::CreateEmpty(LogicalType(LogicalTypeId::BLOB));
	StringStats::Update(blob, string_t("\xff\xfe", 2));
	EXPECT_FALSE(StringStats::CanContainUnicode(blob));

	auto unknown = StringStats::CreateUnknown(LogicalType(LogicalTypeId::VARCHAR));
	stats.Merge(unknown);
	EXPECT_FALSE(StringStats::HasMaxStringLength(stats));
	EXPECT_THROW(StringStats::MaxStringLength(stats), InternalException);
}

TEST(BaseStatistics, SerializeRoundTripsEveryKind) {
	auto integer = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::INTEGER));
	NumericStats::Update<int32_t>(integer, 1);
	NumericStats::Update<int32_t>(integer, 9);
	integer.SetDistinctCount(2);
	auto copy = RoundTrip(integer);
	EXPECT_EQ(copy.ToString(), "[Has Null: false, Has No Null: true][Approx Unique: 2][Min: 1, Max: 9]");

	auto text = StringStats::CreateEmpty(LogicalType(LogicalTypeId::VARCHAR));
	StringStats::Update(text, string_t("hello world"));
	EXPECT_EQ(StringStats::ToString(RoundTrip(text)),
	          "[Min: hello wo, Max: hello wo, Has Unicode: false, Max String Length: 11]");

	auto nested_type = StructOf({{"a", LogicalType(LogicalTypeId::INTEGER)},
	                             {"l", LogicalType::LIST(LogicalType(LogicalTypeId::VARCHAR))}});
	auto nested = BaseStatistics::FromConstant(Value::STRUCT(
	    {{"a", Value::INTEGER(7)}, {"l", Value::LIST(LogicalType(LogicalTypeId::VARCHAR), {Value("x")})}}));
	auto nested_copy = RoundTrip(nested);
	EXPECT_EQ(nested_copy.ToString(), nested.ToString());
	EXPECT_EQ(NumericStats::Max(StructStats::GetChildStats(nested_copy, 0)), Value::INTEGER(7));

	auto interval = BaseStatistics::CreateUnknown(LogicalType(LogicalTypeId::INTERVAL));
	EXPECT_EQ(RoundTrip(interval).ToString(), "[Has Null: true, Has No Null: true]");
}

TEST(ColumnStatistics, SerializeWithoutDistinctStatistics) {
	auto type = LogicalType(LogicalTypeId::BIGINT);
	auto stats = ColumnStatistics::CreateEmptyStats(type);
	EXPECT_FALSE(stats->HasDistinctStats());
	NumericStats::Update<int64_t>(stats->Statistics(), 42);
	MemoryStream stream;
	BinarySerializer serializer(stream);
	serializer.OnObjectBegin();
	stats->Serialize(serializer);
	serializer.OnObjectEnd();
	stream.Rewind();
	BinaryDeserializer deserializer(stream);
	deserializer.PushContext(type);
	deserializer.OnObjectBegin();
	auto result = ColumnStatistics::Deserialize(deserializer);
	deserializer.OnObjectEnd();
	EXPECT_FALSE(result->HasDistinctStats());
	EXPECT_EQ(NumericStats::Max(result->Statistics()), Value::BIGINT(42));
	EXPECT_THROW(result->DistinctStats(), InternalException);
}

TEST(NumericStatistics, ZonemapChecks) {
	auto stats = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::INTEGER));
	NumericStats::Update<int32_t>(stats, 10);
	NumericStats::Update<int32_t>(stats, 20);
	struct Case {
		ExpressionType comparison;
		vector<Value> constants;
		FilterPropagateResult expected;
	};
	vector<Case> cases = {
	    {ExpressionType::COMPARE_EQUAL, {Value::INTEGER(15)}, FilterPropagateResult::NO_PRUNING_POSSIBLE},
	    {ExpressionType::COMPARE_EQUAL, {Value::INTEGER(5)}, FilterPropagateResult::FILTER_ALWAYS_FALSE},
	    {ExpressionType::COMPARE_LESSTHAN, {Value::INTEGER(10)}, FilterPropagateResult::FILTER_ALWAYS_FALSE},
	    {ExpressionType::COMPARE_LESSTHAN, {Value::INTEGER(21)}, FilterPropagateResult::FILTER_ALWAYS_TRUE},
	    {ExpressionType::COMPARE_LESSTHANOREQUALTO, {Value::INTEGER(20)}, FilterPropagateResult::FILTER_ALWAYS_TRUE},
	    {ExpressionType::COMPARE_EQUAL,
	     {Value::INTEGER(5), Value::INTEGER(50)},
	     FilterPropagateResult::FILTER_ALWAYS_FALSE},
	    {ExpressionType::COMPARE_EQUAL, {}, FilterPropagateResult::FILTER_ALWAYS_FALSE},
	};
	for (idx_t i = 0; i < cases.size(); i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(NumericStats::CheckZonemap(stats, cases[i].comparison, cases[i].constants), cases[i].expected);
	}
	auto unknown = NumericStats::CreateUnknown(LogicalType(LogicalTypeId::INTEGER));
	EXPECT_EQ(NumericStats::CheckZonemap(unknown, ExpressionType::COMPARE_EQUAL, {}),
	          FilterPropagateResult::NO_PRUNING_POSSIBLE);
	EXPECT_THROW(NumericStats::CheckZonemap(stats, ExpressionType::COMPARE_IN, {Value::INTEGER(1)}),
	             InternalException);
}

} // namespace
} // namespace vellum
