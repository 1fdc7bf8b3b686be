// FROM-clause items: base tables with aliases, VALUES lists, column data, delim gets, the empty
// FROM, and joins with USING and NATURAL column merging, hidden sides and their errors.

#include "binding_test_helpers.hpp"

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/tableref/column_data_ref.hpp"
#include "vellum/parser/tableref/delim_get_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/operator/logical_column_data_get.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"
#include "vellum/planner/tableref/bound_column_data_ref.hpp"
#include "vellum/planner/tableref/bound_delimgetref.hpp"
#include "vellum/planner/tableref/bound_emptytableref.hpp"
#include "vellum/planner/tableref/bound_expressionlistref.hpp"
#include "vellum/planner/tableref/bound_joinref.hpp"

namespace vellum {

using namespace binding_test;

namespace {

class TableRefBindingTest : public BindingTest {
protected:
	TableRefBindingTest() {
		CreateTable("t1", {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
		CreateTable("t2", {{"a", LogicalType::BIGINT}, {"c", LogicalType::DOUBLE}});
		CreateTable("t3", {{"a", LogicalType::INTEGER}, {"d", LogicalType::DATE}});
	}

	vector<std::string> ScopeNames() {
		vector<std::string> names;
		vector<LogicalType> types;
		binder->bind_context.GetTypesAndNames(names, types);
		return names;
	}

	//! The parsed expressions the star stands for in the binder's scope, as text.
	vector<std::string> ExpandStar(const std::string &star_text) {
		auto star = ParseExpression(star_text);
		vector<unique_ptr<ParsedExpression>> expanded;
		binder->bind_context.GenerateAllColumnExpressions(star->Cast<StarExpression>(), expanded);
		vector<std::string> result;
		for (auto &expr : expanded) {
			result.push_back(expr->ToString() + (expr->alias.empty() ? "" : " AS " + expr->alias));
		}
		return result;
	}

	//! A VALUES list of the rows under the alias v, bound directly.
	BoundTableRef &BindValues(const std::string &rows) {
		auto values = make_uniq<ExpressionListRef>();
		values->values = Parser::ParseValuesList(rows);
		values->alias = "v";
		parsed_refs.push_back(std::move(values));
		bound_refs.push_back(binder->Bind(*parsed_refs.back()));
		return *bound_refs.back();
	}

	std::string FromError(const std::string &from) {
		return ErrorMessage([&]() { BindFrom(from); });
	}
};

} // namespace

TEST_F(TableRefBindingTest, BaseTablesScanTheColumnsTheQueryUses) {
	auto &ref = BindFrom("t1");
	ASSERT_EQ(ref.type, TableReferenceType::BASE_TABLE);
	auto &get = ref.Cast<BoundBaseTableRef>().get->Cast<LogicalGet>();
	EXPECT_EQ(get.names, (vector<std::string> {"a", "b"}));
	EXPECT_TRUE(get.GetColumnIds().empty());
	Bind("b");
	Bind("b = 'x'");
	ASSERT_EQ(get.GetColumnIds().size(), 1u);
	EXPECT_EQ(get.GetColumnIds()[0].GetPrimaryIndex(), 1u);
	EXPECT_EQ(ScopeNames(), (vector<std::string> {"a", "b"}));
}

TEST_F(TableRefBindingTest, ColumnAliasesRenameTheBindingNotTheScan) {
	auto &ref = BindFrom("t1 AS x(p)");
	EXPECT_EQ(ScopeNames(), (vector<std::string> {"p", "b"}));
	EXPECT_EQ(ref.Cast<BoundBaseTableRef>().get->Cast<LogicalGet>().names, (vector<std::string> {"a", "b"}));
	EXPECT_EQ(Bind("x.p")->return_type.id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(BindError("t1.a"), "Referenced table \"t1\" not found!\nCandidate tables: \"x\"");
	EXPECT_EQ(FromError("t2 AS y(p, q, r)"), "table \"t2\" has 2 columns available but 3 columns specified");
}

TEST_F(TableRefBindingTest, MissingTablesRaiseTheCatalogError) {
	auto error = CaptureExpectedError([&]() { BindFrom("no_such_table"); });
	EXPECT_EQ(error.Type(), ExceptionType::CATALOG);
	EXPECT_TRUE(StringUtil::Contains(error.RawMessage(), "no_such_table")) << error.RawMessage();
}

TEST_F(TableRefBindingTest, NameCollectionRecordsTablesWithoutBindingThem) {
	binder->SetBindingMode(BindingMode::EXTRACT_NAMES);
	auto &ref = BindFrom("missing_table");
	ASSERT_EQ(ref.type, TableReferenceType::EMPTY);
	auto index = ref.Cast<BoundEmptyTableRef>().bind_index;
	EXPECT_EQ(ScopeNames(), (vector<std::string> {"__dummy_col" + std::to_string(index)}));
	EXPECT_EQ(binder->GetTableNames().count("missing_table"), 1u);
}

TEST_F(TableRefBindingTest, ValuesListsReconcileTheirColumnTypes) {
	auto &ref = BindValues("(1, 'a'), (NULL, 'b'), (2.5, NULL)");
	ASSERT_EQ(ref.type, TableReferenceType::EXPRESSION_LIST);
	auto &values = ref.Cast<BoundExpressionListRef>();
	EXPECT_EQ(values.names, (vector<std::string> {"col0", "col1"}));
	EXPECT_EQ(values.types[0], LogicalType::DECIMAL(11, 1));
	EXPECT_EQ(values.types[1], LogicalType::VARCHAR);
	for (auto &row : values.values) {
		EXPECT_EQ(row[0]->return_type, values.types[0]);
	}
	EXPECT_EQ(Bind("v.col1")->return_type.id(), LogicalTypeId::VARCHAR);
}

TEST_F(TableRefBindingTest, ValuesOfNullKeepTheNullType) {
	auto &ref = BindValues("(NULL)");
	EXPECT_EQ(ref.Cast<BoundExpressionListRef>().types[0].id(), LogicalTypeId::SQLNULL);
}

TEST_F(TableRefBindingTest, ColumnDataNamesColumnsFromOne) {
	auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(),
	                                                  vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR});
	ColumnDataRef ref(optionally_owned_ptr<ColumnDataCollection>(std::move(collection)), {});
	auto bound = binder->Bind(ref);
	EXPECT_EQ(ScopeNames(), (vector<std::string> {"col1", "col2"}));
	auto plan = binder->CreatePlan(*bound);
	ASSERT_EQ(plan->type, LogicalOperatorType::LOGICAL_CHUNK_GET);
	EXPECT_EQ(plan->Cast<LogicalColumnDataGet>().chunk_types.size(), 2u);
}

TEST_F(TableRefBindingTest, DelimGetsBindInternalNames) {
	DelimGetRef ref({LogicalType::INTEGER, LogicalType::VARCHAR});
	auto bound = binder->Bind(ref);
	auto index = bound->Cast<BoundDelimGetRef>().bind_index;
	EXPECT_EQ(ScopeNames(), (vector<std::string> {"__internal_delim_get_0", "__internal_delim_get_1"}));
	ErrorData error;
	EXPECT_TRUE(binder->bind_context.GetBinding("__internal_delim_get_ref_" + std::to_string(index), error));
}

TEST_F(TableRefBindingTest, EmptyFromHasNoBindings) {
	EmptyTableRef ref;
	auto bound = binder->Bind(ref);
	EXPECT_EQ(bound->type, TableReferenceType::EMPTY);
	EXPECT_TRUE(binder->bind_context.GetBindingsList().empty());
}

TEST_F(TableRefBindingTest, UsingJoinsMergeTheirColumns) {
	auto &ref = BindFrom("t1 JOIN t2 USING (a)");
	auto &join = ref.Cast<BoundJoinRef>();
	ASSERT_TRUE(join.condition);
	// INTEGER against BIGINT: compared in BIGINT
	EXPECT_EQ(join.condition->ToString(), "(CAST(a AS BIGINT) = a)");
	// the merged column is the left side's for an inner join
	auto merged = Bind("a");
	EXPECT_EQ(merged->return_type.id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(ExpandStar("*"), (vector<std::string> {"memdb.main.t1.a", "memdb.main.t1.b", "memdb.main.t2.c"}));
	// qualified references still reach either side
	EXPECT_EQ(Bind("t2.a")->return_type.id(), LogicalTypeId::BIGINT);
}

TEST_F(TableRefBindingTest, FullJoinsMergeIntoACoalesce) {
	BindFrom("t1 FULL JOIN t2 USING (a)");
	auto merged = Bind("a");
	ASSERT_EQ(merged->expression_class, ExpressionClass::BOUND_OPERATOR);
	EXPECT_EQ(merged->type, ExpressionType::OPERATOR_COALESCE);
	EXPECT_EQ(merged->return_type.id(), LogicalTypeId::BIGINT);
	EXPECT_EQ(ExpandStar("*")[0], "COALESCE(memdb.main.t1.a, memdb.main.t2.a) AS a");
}

TEST_F(TableRefBindingTest, ChainedUsingJoinsCompareThePrimaryColumn) {
	auto &ref = BindFrom("t1 JOIN t2 USING (a) JOIN t3 USING (a)");
	auto &join = ref.Cast<BoundJoinRef>();
	// the merged column of the inner join is t1's: INTEGER against t3's INTEGER
	EXPECT_EQ(join.condition->ToString(), "(a = a)");
	EXPECT_EQ(join.condition->Cast<BoundComparisonExpression>().left->Cast<BoundColumnRefExpression>().binding,
	          Bind("t1.a")->Cast<BoundColumnRefExpression>().binding);
	auto set = binder->bind_context.GetUsingBinding("a");
	ASSERT_TRUE(set);
	EXPECT_EQ(set->member_aliases.size(), 3u);
	EXPECT_EQ(ExpandStar("*").size(), 4u);
}

TEST_F(TableRefBindingTest, NaturalJoinsUseTheCommonNames) {
	auto &ref = BindFrom("t1 NATURAL JOIN t3");
	EXPECT_EQ(ref.Cast<BoundJoinRef>().condition->ToString(), "(a = a)");
	CreateTable("t5", {{"z", LogicalType::INTEGER}});
	EXPECT_EQ(FromError("t1 NATURAL JOIN t5"),
	          "No columns found to join on in NATURAL JOIN.\nUse CROSS JOIN if you intended for this to be a "
	          "cross-product.\n   Left candidates: t1.a, t1.b\n   Right candidates: t5.z");
}

TEST_F(TableRefBindingTest, UsingErrorsNameTheSide) {
	EXPECT_EQ(FromError("t1 JOIN t2 USING (b)"), "Column \"b\" does not exist on right side of join!");
	EXPECT_EQ(FromError("t1 JOIN t2 USING (c)"), "Column \"c\" does not exist on left side of join!");
	EXPECT_EQ(FromError("(t1 CROSS JOIN t3) JOIN t2 USING (a)"),
	          "Ambiguous reference to column name \"a\" (use: \"t1.a\" or \"t3.a\")");
}

TEST_F(TableRefBindingTest, UsingListsIgnoreRepeatedNames) {
	auto &ref = BindFrom("t1 JOIN t2 USING (a, A)");
	EXPECT_EQ(ref.Cast<BoundJoinRef>().condition->ToString(), "(CAST(a AS BIGINT) = a)");
}

TEST_F(TableRefBindingTest, SemiAndAntiJoinsHideTheRightSide) {
	BindFrom("t1 SEMI JOIN t2 ON t1.a = t2.a");
	EXPECT_EQ(ScopeNames(), (vector<std::string> {"a", "b"}));
	EXPECT_EQ(BindError("c"), "Referenced column \"c\" not found in FROM clause!\nCandidate bindings: \"a\"");
}

TEST_F(TableRefBindingTest, OnConditionsAreBooleanWhereClauses) {
	auto &ref = BindFrom("t1 JOIN t2 ON t1.a");
	auto &condition = ref.Cast<BoundJoinRef>().condition;
	EXPECT_EQ(condition->return_type.id(), LogicalTypeId::BOOLEAN);
	EXPECT_EQ(FromError("t1 JOIN t2 ON count(*) > 1"), "WHERE clause cannot contain aggregates!");
}

TEST_F(TableRefBindingTest, AsofJoinsOrderByTheLastUsingColumn) {
	CreateTable("t4", {{"a", LogicalType::INTEGER}, {"d", LogicalType::DATE}});
	auto &ref = BindFrom("t3 ASOF JOIN t4 USING (a, d)");
	EXPECT_EQ(ref.Cast<BoundJoinRef>().condition->ToString(), "((a = a) AND (d >= d))");
}

TEST_F(TableRefBindingTest, StarExpansionHonoursItsLists) {
	BindFrom("t1, t2");
	EXPECT_EQ(ExpandStar("* EXCLUDE (a)"), (vector<std::string> {"memdb.main.t1.b", "memdb.main.t2.c"}));
	EXPECT_EQ(ExpandStar("t2.*"), (vector<std::string> {"memdb.main.t2.a", "memdb.main.t2.c"}));
	EXPECT_EQ(ExpandStar("t1.* RENAME (b AS x)"), (vector<std::string> {"memdb.main.t1.a", "memdb.main.t1.b AS x"}));
	EXPECT_EQ(ErrorMessage([&]() { ExpandStar("* EXCLUDE (t3.a)"); }),
	          "Column \"t3.a\" in EXCLUDE list not found in FROM clause");
	EXPECT_EQ(ErrorMessage([&]() { ExpandStar("* REPLACE (1 AS z)"); }),
	          "Column \"z\" in REPLACE list not found in FROM clause");
	auto replaced = ExpandStar("t1.* REPLACE (a + 1 AS a)");
	EXPECT_EQ(replaced[0], "(a + 1) AS a");
}

TEST_F(TableRefBindingTest, StarWithoutFromIsAnError) {
	EXPECT_EQ(ErrorMessage([&]() { ExpandStar("*"); }), "* expression without FROM clause!");
}

} // namespace vellum
