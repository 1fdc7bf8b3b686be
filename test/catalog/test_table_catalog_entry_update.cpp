#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_update.hpp"

namespace vellum {

namespace {

constexpr idx_t GET_INDEX = 7;
constexpr idx_t PROJECTION_INDEX = 8;

//! The plan the UPDATE binder builds before it asks the table for extra
//! columns: the scan reads the updated columns, the projection computes one
//! new value per updated column, the update names them.
struct UpdatePlan {
	UpdatePlan(TableCatalogEntry &table, const vector<idx_t> &physical_columns, bool returning = false)
	    : get(GET_INDEX, TableFunction(), nullptr, {}, {}), projection(PROJECTION_INDEX, vector<unique_ptr<Expression>>()), update(table) {
		for (auto column : physical_columns) {
			auto &definition = table.GetColumns().GetColumn(PhysicalIndex(column));
			get.AddColumnId(definition.Logical().index);
			projection.expressions.push_back(
			    make_uniq<BoundColumnRefExpression>(definition.Type(), ColumnBinding(GET_INDEX, 0)));
			update.expressions.push_back(make_uniq<BoundColumnRefExpression>(
			    definition.Type(), ColumnBinding(PROJECTION_INDEX, projection.expressions.size() - 1)));
			update.columns.push_back(PhysicalIndex(column));
		}
		update.return_chunk = returning;
	}

	vector<idx_t> UpdatedColumns() const {
		vector<idx_t> result;
		for (auto &column : update.columns) {
			result.push_back(column.index);
		}
		return result;
	}

	LogicalGet get;
	LogicalProjection projection;
	LogicalUpdate update;
};

class UpdateConstraintTest : public EntryTest {
protected:
	//! t(a INTEGER, b INTEGER, g AS (a), c INTEGER, l INTEGER[]) with CHECK((a + b) < 10) and CHECK(c > 0).
	TableCatalogEntry &CreateCheckedTable(bool index_on_c = false) {
		auto info = TableInfo("t");
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
		info->columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Column("a")));
		info->columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("l", LogicalType::LIST(LogicalType::INTEGER)));
		info->constraints.push_back(make_uniq<CheckConstraint>(
		    Operator("<", Operator("+", Column("a"), Column("b")), Constant(Value::INTEGER(10)))));
		info->constraints.push_back(
		    make_uniq<CheckConstraint>(Operator(">", Column("c"), Constant(Value::INTEGER(0)))));
		if (index_on_c) {
			info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(3), false));
		}
		return CreateTable(std::move(info))->Cast<TableCatalogEntry>();
	}

	void Bind(TableCatalogEntry &table, UpdatePlan &plan) {
		auto binder = Binder::CreateBinder(Context());
		table.BindUpdateConstraints(*binder, plan.get, plan.projection, plan.update, Context());
	}
};

} // namespace

TEST_F(UpdateConstraintTest, CheckOverSeveralColumnsAddsTheMissingOnes) {
	auto &table = CreateCheckedTable();
	struct Case {
		const char *label;
		vector<idx_t> updated;
		vector<idx_t> expected;
	};
	const Case cases[] = {
	    {"SET a adds b", {0}, {0, 1}},
	    {"SET a, b adds nothing", {0, 1}, {0, 1}},
	    {"SET c (single-column check) adds nothing", {2}, {2}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.label);
		UpdatePlan plan(table, test_case.updated);
		Bind(table, plan);
		EXPECT_EQ(plan.UpdatedColumns(), test_case.expected);
		EXPECT_FALSE(plan.update.update_is_del_and_insert);
		EXPECT_EQ(plan.update.expressions.size(), plan.update.columns.size());
	}
}

TEST_F(UpdateConstraintTest, ExtraColumnsAreChainedThroughProjectionAndScan) {
	auto &table = CreateCheckedTable();
	UpdatePlan plan(table, {0});
	Bind(table, plan);
	ASSERT_EQ(plan.update.expressions.size(), 2u);
	// update reads the projection's new column, which reads the scan's new column
	auto &update_ref = static_cast<BoundColumnRefExpression &>(*plan.update.expressions[1]);
	EXPECT_EQ(update_ref.binding, ColumnBinding(PROJECTION_INDEX, 1));
	EXPECT_EQ(update_ref.return_type, LogicalType::INTEGER);
	ASSERT_EQ(plan.projection.expressions.size(), 2u);
	auto &projection_ref = static_cast<BoundColumnRefExpression &>(*plan.projection.expressions[1]);
	EXPECT_EQ(projection_ref.binding, ColumnBinding(GET_INDEX, 1));
	ASSERT_EQ(plan.get.GetColumnIds().size(), 2u);
	// the scan names the column by its logical index
	EXPECT_EQ(plan.get.GetColumnIds()[1].GetPrimaryIndex(), 1u);
}

TEST_F(UpdateConstraintTest, ReturningReadsTheWholeRowButNoGeneratedColumn) {
	auto &table = CreateCheckedTable();
	UpdatePlan plan(table, {2}, true);
	Bind(table, plan);
	EXPECT_EQ(plan.UpdatedColumns(), (vector<idx_t>{2, 0, 1, 3}));
	// the identity assignment of the LIST column l counts as an update of it
	EXPECT_TRUE(plan.update.update_is_del_and_insert);
	// the scan reads logical columns; the generated column (logical 2) is never among them
	vector<idx_t> scanned;
	for (auto &column : plan.get.GetColumnIds()) {
		scanned.push_back(column.GetPrimaryIndex());
	}
	EXPECT_EQ(scanned, (vector<idx_t>{3, 0, 1, 4}));
}

TEST_F(UpdateConstraintTest, IndexedOrNestedColumnsTurnIntoDeleteAndInsert) {
	{
		auto &table = CreateCheckedTable(true);
		UpdatePlan plan(table, {2});
		Bind(table, plan);
		EXPECT_TRUE(plan.update.update_is_del_and_insert);
		EXPECT_EQ(plan.UpdatedColumns(), (vector<idx_t>{2, 0, 1, 3}));

		UpdatePlan unindexed(table, {3});
		Bind(table, unindexed);
		EXPECT_TRUE(unindexed.update.update_is_del_and_insert) << "a LIST column is not updated in place";
	}
	connection.Rollback();
	connection.Begin();
	MarkModified();
	{
		auto info = TableInfo("s");
		info->columns.AddColumn(
		    ColumnDefinition("flat", LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"y", LogicalType::VARCHAR}})));
		info->columns.AddColumn(
		    ColumnDefinition("nested", LogicalType::STRUCT({{"x", LogicalType::LIST(LogicalType::INTEGER)}})));
		auto &table = CreateTable(std::move(info))->Cast<TableCatalogEntry>();
		UpdatePlan flat(table, {0});
		Bind(table, flat);
		EXPECT_FALSE(flat.update.update_is_del_and_insert);
		EXPECT_EQ(flat.UpdatedColumns(), vector<idx_t>{0});
		UpdatePlan nested(table, {1});
		Bind(table, nested);
		EXPECT_TRUE(nested.update.update_is_del_and_insert);
		EXPECT_EQ(nested.UpdatedColumns(), (vector<idx_t>{1, 0}));
	}
}

} // namespace vellum
