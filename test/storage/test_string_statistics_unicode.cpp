#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

TEST(StringStatistics, RecordWhetherNonAsciiTextWasSeen) {
	auto stats = StringStats::CreateEmpty(LogicalType::VARCHAR);
	EXPECT_FALSE(StringStats::CanContainUnicode(stats));
	StringStats::Update(stats, "plain");
	EXPECT_FALSE(StringStats::CanContainUnicode(stats));
	EXPECT_FALSE(StringStats::CanContainUnicode(stats.Copy()));
	StringStats::Update(stats, "caf\xC3\xA9");
	EXPECT_TRUE(StringStats::CanContainUnicode(stats));
	EXPECT_TRUE(StringStats::CanContainUnicode(StringStats::CreateUnknown(LogicalType::VARCHAR)));
	EXPECT_TRUE(StringStats::CanContainUnicode(BaseStatistics::CreateUnknown(LogicalType::SQLNULL)));
}

TEST(StringStatistics, MergeWidensBoundsValidityAndTheUnicodeFlag) {
	auto left = StringStats::CreateEmpty(LogicalType::VARCHAR);
	StringStats::Update(left, "m");
	auto right = StringStats::CreateEmpty(LogicalType::VARCHAR);
	StringStats::Update(right, "a");
	StringStats::Update(right, "z\xC3\xA9");
	right.SetHasNull();
	left.Merge(right);
	EXPECT_EQ(StringStats::Min(left), "a");
	EXPECT_EQ(StringStats::Max(left), "z\xC3\xA9");
	EXPECT_TRUE(StringStats::CanContainUnicode(left));
	EXPECT_TRUE(left.CanHaveNull());

	auto type = LogicalType::STRUCT({{"s", LogicalType::VARCHAR}});
	auto outer = StructStats::CreateEmpty(type);
	StringStats::Update(StructStats::GetChildStats(outer, 0), "x");
	auto other = StructStats::CreateEmpty(type);
	StringStats::Update(StructStats::GetChildStats(other, 0), "\xC3\xA9");
	outer.Merge(other);
	EXPECT_TRUE(StringStats::CanContainUnicode(StructStats::GetChildStats(outer, 0)));
}

} // namespace
} // namespace vellum
