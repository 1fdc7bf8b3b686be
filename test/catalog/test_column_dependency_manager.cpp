#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/column_dependency_manager.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/column_list.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <set>

namespace vellum {

namespace {

std::set<idx_t> Indexes(const logical_index_set_t &set) {
	std::set<idx_t> result;
	for (auto &index : set) {
		result.insert(index.index);
	}
	return result;
}

//! Adds the generated columns of the list in logical order, as binding does.
ColumnDependencyManager Bind(const ColumnList &columns) {
	ColumnDependencyManager manager;
	for (auto &column : columns.Logical()) {
		if (column.Generated()) {
			manager.AddGeneratedColumn(column, columns);
		}
	}
	return manager;
}

//! Pops the bind order and keeps the first occurrence of each column.
vector<idx_t> BindSequence(ColumnDependencyManager &manager, const ColumnList &columns) {
	auto order = manager.GetBindOrder(columns);
	vector<idx_t> sequence;
	std::set<idx_t> bound;
	while (!order.empty()) {
		auto index = order.top().index;
		order.pop();
		if (bound.insert(index).second) {
			sequence.push_back(index);
		}
	}
	return sequence;
}

//! a, g AS (a + 1), h AS (g * 2)
ColumnList ChainOfGeneratedColumns() {
	ColumnList columns;
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Operator("+", Column("a"), Constant(Value::INTEGER(1)))));
	columns.AddColumn(GeneratedColumn("h", LogicalType::ANY, Operator("*", Column("g"), Constant(Value::INTEGER(2)))));
	return columns;
}

} // namespace

TEST(ColumnDependencyManager, RecordsDirectAndTransitiveDependencies) {
	auto columns = ChainOfGeneratedColumns();
	auto manager = Bind(columns);
	LogicalIndex a(0), g(1), h(2);
	EXPECT_EQ(Indexes(manager.GetDependencies(h)), (std::set<idx_t>{0, 1}));
	EXPECT_EQ(Indexes(manager.GetDependencies(g)), (std::set<idx_t>{0}));
	EXPECT_EQ(Indexes(manager.GetDependents(a)), (std::set<idx_t>{1, 2}));
	EXPECT_EQ(Indexes(manager.GetDependents(g)), (std::set<idx_t>{2}));
	EXPECT_FALSE(manager.HasDependencies(a));
	EXPECT_FALSE(manager.HasDependents(h));
	EXPECT_TRUE(manager.IsDependencyOf(h, a));
	EXPECT_FALSE(manager.IsDependencyOf(a, h));
	EXPECT_EQ(BindSequence(manager, columns), (vector<idx_t>{1, 2}));
}

TEST(ColumnDependencyManager, ColumnsDeclaredBeforeTheirDependenciesGiveTheSameSets) {
	ColumnList columns;
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	columns.AddColumn(GeneratedColumn("h", LogicalType::ANY, Operator("*", Column("g"), Constant(Value::INTEGER(2)))));
	columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Operator("+", Column("a"), Constant(Value::INTEGER(1)))));
	auto manager = Bind(columns);
	LogicalIndex a(0), h(1), g(2);
	EXPECT_EQ(Indexes(manager.GetDependencies(h)), (std::set<idx_t>{0, 2}));
	EXPECT_EQ(Indexes(manager.GetDependents(a)), (std::set<idx_t>{1, 2}));
	EXPECT_TRUE(manager.IsDependencyOf(h, a));
	EXPECT_EQ(BindSequence(manager, columns), (vector<idx_t>{2, 1}));
	(void)g;
}

TEST(ColumnDependencyManager, RefusesCyclesAndMissingColumns) {
	const std::string circular = "Circular dependency encountered when resolving generated column expressions";
	{
		ColumnList columns;
		columns.AddColumn(
		    GeneratedColumn("g", LogicalType::ANY, Operator("+", Column("g"), Constant(Value::INTEGER(1)))));
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Bind(columns); }), circular);
	}
	{
		ColumnList columns;
		columns.AddColumn(GeneratedColumn("g1", LogicalType::ANY, Column("g2")));
		columns.AddColumn(GeneratedColumn("g2", LogicalType::ANY, Column("g1")));
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Bind(columns); }), circular);
	}
	{
		ColumnList columns;
		columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Column("missing")));
		EXPECT_EQ(ErrorMessage<BinderException>([&]() { Bind(columns); }),
		          "Column \"missing\" referenced by generated column does not exist");
	}
}

TEST(ColumnDependencyManager, ConstantGeneratedColumnIsStillBound) {
	ColumnList columns;
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Constant(Value::INTEGER(42))));
	auto manager = Bind(columns);
	EXPECT_FALSE(manager.HasDependencies(LogicalIndex(1)));
	EXPECT_FALSE(manager.HasDependents(LogicalIndex(0)));
	EXPECT_EQ(BindSequence(manager, columns), vector<idx_t>{1});
}

TEST(ColumnDependencyManager, RemovingAColumnShiftsTheOthers) {
	// a, b, g AS (a), h AS (g), c: removing b moves g, h and c down by one
	ColumnList columns;
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
	columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Column("a")));
	columns.AddColumn(GeneratedColumn("h", LogicalType::ANY, Column("g")));
	columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
	auto manager = Bind(columns);

	auto shift = manager.RemoveColumn(LogicalIndex(1), 5);
	EXPECT_EQ(shift, (vector<idx_t>{0, 1, 1, 2, 3}));
	EXPECT_EQ(Indexes(manager.GetDependents(LogicalIndex(0))), (std::set<idx_t>{1, 2}));
	EXPECT_EQ(Indexes(manager.GetDependencies(LogicalIndex(1))), (std::set<idx_t>{0}));
	EXPECT_EQ(Indexes(manager.GetDependencies(LogicalIndex(2))), (std::set<idx_t>{0, 1}));
	EXPECT_FALSE(manager.HasDependencies(LogicalIndex(3)));
	EXPECT_FALSE(manager.HasDependents(LogicalIndex(3)));
}

TEST(ColumnDependencyManager, RemovingADependencyForgetsItsDependents) {
	auto columns = ChainOfGeneratedColumns();
	auto manager = Bind(columns);
	// dropping a cascades to g and h, which leave no entries behind
	auto shift = manager.RemoveColumn(LogicalIndex(0), 3);
	EXPECT_EQ(shift, (vector<idx_t>{0, 0, 0}));
	for (idx_t i = 0; i < 3; i++) {
		EXPECT_FALSE(manager.HasDependencies(LogicalIndex(i)));
		EXPECT_FALSE(manager.HasDependents(LogicalIndex(i)));
	}
	EXPECT_TRUE(manager.RemoveColumn(LogicalIndex(0), 0).empty());
}

} // namespace vellum
