#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/table/table_index_list.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

unique_ptr<Index> MakeIndex(const std::string &name, IndexConstraintType type, vector<column_t> columns) {
	return make_uniq<Index>(name, "ART", type, std::move(columns));
}

} // namespace

TEST(TableIndexList, ForeignKeyIndexMatchesKeysInAnyOrder) {
	auto unique_index = MakeIndex("u", IndexConstraintType::UNIQUE, {1, 2});
	auto foreign_index = MakeIndex("f", IndexConstraintType::FOREIGN, {1, 2});
	struct Case {
		vector<PhysicalIndex> keys;
		bool matches;
	};
	vector<Case> cases {{{PhysicalIndex(1), PhysicalIndex(2)}, true},
	                    {{PhysicalIndex(2), PhysicalIndex(1)}, true},
	                    {{PhysicalIndex(1), PhysicalIndex(1)}, true},
	                    {{PhysicalIndex(1)}, false},
	                    {{PhysicalIndex(1), PhysicalIndex(3)}, false}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.keys.size());
		EXPECT_EQ(IsForeignKeyIndex(test_case.keys, *unique_index, ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE),
		          test_case.matches);
		// a unique index never serves the referencing side, a foreign one never the referenced side
		EXPECT_FALSE(IsForeignKeyIndex(test_case.keys, *unique_index, ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE));
		EXPECT_FALSE(IsForeignKeyIndex(test_case.keys, *foreign_index, ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE));
		EXPECT_EQ(IsForeignKeyIndex(test_case.keys, *foreign_index, ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE),
		          test_case.matches);
	}
}

TEST(TableIndexList, FindsIndexesByNameAndByForeignKey) {
	TableIndexList list;
	list.AddIndex(MakeIndex("plain", IndexConstraintType::NONE, {0}));
	list.AddIndex(MakeIndex("PRIMARY_t_0", IndexConstraintType::PRIMARY, {0}));
	list.AddIndex(MakeIndex("FOREIGN_t_1", IndexConstraintType::FOREIGN, {2, 1}));
	EXPECT_EQ(list.Count(), 3u);
	EXPECT_EQ(list.UnboundCount(), 0u);
	ASSERT_TRUE(list.Find("PRIMARY_t_0"));
	EXPECT_TRUE(list.Find("PRIMARY_t_0")->IsPrimary());
	// names are compared exactly
	EXPECT_FALSE(list.Find("primary_t_0"));
	auto foreign = list.FindForeignKeyIndex({PhysicalIndex(1), PhysicalIndex(2)}, ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE);
	ASSERT_TRUE(foreign);
	EXPECT_EQ(foreign->GetIndexName(), "FOREIGN_t_1");
	EXPECT_FALSE(list.FindForeignKeyIndex({PhysicalIndex(1)}, ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE));

	// a plain index does not take a constraint's name
	EXPECT_TRUE(list.NameIsUnique("plain"));
	EXPECT_FALSE(list.NameIsUnique("PRIMARY_t_0"));
	list.RemoveIndex("nope");
	EXPECT_EQ(list.Count(), 3u);
	list.RemoveIndex("PRIMARY_t_0");
	EXPECT_EQ(list.Count(), 2u);
	EXPECT_TRUE(list.NameIsUnique("PRIMARY_t_0"));
}

TEST(TableIndexList, IndexChunkHoldsTheIndexedColumnsInColumnOrder) {
	TableIndexList list;
	list.AddIndex(MakeIndex("a", IndexConstraintType::UNIQUE, {5}));
	list.AddIndex(MakeIndex("b", IndexConstraintType::NONE, {2, 5}));
	auto required = list.GetRequiredColumns();
	EXPECT_EQ(vector<column_t>(required.begin(), required.end()), (vector<column_t> {2, 5}));

	vector<LogicalType> table_types {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::VARCHAR,
	                                 LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::BIGINT};
	DataChunk table_chunk;
	table_chunk.Initialize(Allocator::DefaultAllocator(), table_types);
	table_chunk.SetValue(2, 0, Value("x"));
	table_chunk.SetValue(5, 0, Value::BIGINT(7));
	table_chunk.SetRowCount(1);

	// the static helpers read the list through a table's info; drive them on the list directly
	vector<StorageIndex> mapped;
	for (auto column : required) {
		mapped.emplace_back(column);
	}
	DataChunk index_chunk;
	index_chunk.InitializeEmpty({table_types[2], table_types[5]});
	TableIndexList::ReferenceIndexChunk(table_chunk, index_chunk, mapped);
	EXPECT_EQ(index_chunk.RowCount(), 1u);
	EXPECT_EQ(index_chunk.GetValue(0, 0).ToString(), "x");
	EXPECT_EQ(index_chunk.GetValue(1, 0).GetValue<int64_t>(), 7);
}

} // namespace vellum
