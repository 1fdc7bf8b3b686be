// Column references in the binder's scope: tables, qualified names of every length, USING
// columns, struct paths, whole rows, positions, SQL value functions and the errors of names that
// are missing or ambiguous.

#include "binding_test_helpers.hpp"

#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

namespace vellum {

using namespace binding_test;

namespace {

class ColumnRefBindingTest : public BindingTest {
protected:
	ColumnRefBindingTest() {
		CreateTable("t", {{"a", LogicalType::INTEGER}, {"B", LogicalType::VARCHAR}});
		CreateTable("u", {{"a", LogicalType::BIGINT}, {"c", LogicalType::DOUBLE}});
	}

	//! The qualified parsed form of the name, as the base binder reads it.
	std::string Qualify(const std::string &text) {
		auto expr = ParseExpression(text);
		ExpressionBinder expression_binder(*binder, Context());
		ErrorData error;
		auto result = expression_binder.QualifyColumnName(expr->Cast<ColumnRefExpression>(), error);
		if (!result) {
			return "error: " + error.RawMessage();
		}
		return result->ToString();
	}
};

} // namespace

TEST_F(ColumnRefBindingTest, ColumnsBindToTheirTableWithTheDeclaredName) {
	BindFrom("t");
	struct Case {
		const char *text;
		const char *name;
		LogicalTypeId type;
		idx_t column;
	};
	vector<Case> cases = {{"a", "a", LogicalTypeId::INTEGER, 0},
	                      {"b", "B", LogicalTypeId::VARCHAR, 1},
	                      {"t.a", "a", LogicalTypeId::INTEGER, 0},
	                      {"main.t.a", "a", LogicalTypeId::INTEGER, 0},
	                      {"memdb.t.a", "a", LogicalTypeId::INTEGER, 0},
	                      {"memdb.main.t.b", "B", LogicalTypeId::VARCHAR, 1}};
	for (auto &row : cases) {
		SCOPED_TRACE(row.text);
		auto bound = Bind(row.text);
		ASSERT_EQ(bound->expression_class, ExpressionClass::BOUND_COLUMN_REF);
		auto &colref = bound->Cast<BoundColumnRefExpression>();
		EXPECT_EQ(colref.GetName(), row.name);
		EXPECT_EQ(colref.return_type.id(), row.type);
		EXPECT_EQ(colref.depth, 0u);
		EXPECT_EQ(colref.binding.column_index, row.column);
	}
}

TEST_F(ColumnRefBindingTest, MissingColumnsNameTheirCandidates) {
	BindFrom("t");
	EXPECT_EQ(BindError("x"), "Referenced column \"x\" not found in FROM clause!\nCandidate bindings: \"a\"");
	EXPECT_EQ(BindError("aa"), "Referenced column \"aa\" not found in FROM clause!\nCandidate bindings: \"a\"");
	// the table's own message lists its columns by edit distance
	EXPECT_EQ(BindError("t.x"),
	          "Table \"t\" does not have a column named \"x\"\n\nCandidate bindings: \"a\", \"B\"");
	EXPECT_EQ(BindError("v.a"), "Referenced table \"v\" not found!\nCandidate tables: \"t\"");
}

TEST_F(ColumnRefBindingTest, WithoutFromClauseTheMessageSaysSo) {
	EXPECT_EQ(BindError("x"), "Referenced column \"x\" was not found because the FROM clause is missing");
}

TEST_F(ColumnRefBindingTest, AmbiguousNamesAreErrorsNeverASilentPick) {
	BindFrom("t, u");
	EXPECT_EQ(BindError("a"), "Ambiguous reference to column name \"a\" (use: \"t.a\" or \"u.a\")");
	EXPECT_EQ(Bind("u.a")->return_type.id(), LogicalTypeId::BIGINT);
	EXPECT_EQ(Bind("c")->return_type.id(), LogicalTypeId::DOUBLE);
	// a name qualified in the candidates when two tables hold it
	EXPECT_EQ(BindError("aa"),
	          "Referenced column \"aa\" not found in FROM clause!\nCandidate bindings: \"t.a\", \"u.a\"");
}

TEST_F(ColumnRefBindingTest, SelfJoinNeedsAliases) {
	BindFrom("t AS x, t AS y");
	EXPECT_EQ(BindError("a"), "Ambiguous reference to column name \"a\" (use: \"x.a\" or \"y.a\")");
	auto x_a = Bind("x.a");
	auto y_a = Bind("y.a");
	EXPECT_NE(x_a->Cast<BoundColumnRefExpression>().binding.table_index,
	          y_a->Cast<BoundColumnRefExpression>().binding.table_index);
}

TEST_F(ColumnRefBindingTest, DottedNamesReadAsFieldPathsAndWholeRows) {
	CreateTable("s", {{"st", LogicalType::STRUCT({{"f", LogicalType::INTEGER}})}, {"t", LogicalType::INTEGER}});
	BindFrom("s");
	// column st of table s, then field f of column st
	EXPECT_EQ(Qualify("s.st"), "memdb.main.s.st");
	EXPECT_EQ(Qualify("st.f"), "(memdb.main.s.st).f");
	EXPECT_EQ(Qualify("s.st.f"), "(memdb.main.s.st).f");
	EXPECT_EQ(Qualify("main.s.st.f.g"), "((memdb.main.s.st).f).g");
	// a bare table name is the whole row
	EXPECT_EQ(Qualify("s"), "struct_pack(st := memdb.main.s.st, t := memdb.main.s.t)");
	// a column named like a table wins over the whole row
	EXPECT_EQ(Qualify("t"), "memdb.main.s.t");
}

TEST_F(ColumnRefBindingTest, ManyDotsReportThePlausibleReading) {
	BindFrom("t");
	// "main" names the schema of t, "memdb" its catalog
	EXPECT_EQ(Qualify("main.v.a"), "error: Referenced table \"main.v\" not found!\nCandidate tables: \"main.t\"");
	EXPECT_EQ(Qualify("memdb.v.a"), "error: Referenced table \"memdb.v\" not found!\nCandidate tables: \"memdb.t\"");
	EXPECT_EQ(Qualify("x.t.y"), "error: Referenced table \"x.t\" not found!\nCandidate tables: \"main.t\"");
	EXPECT_EQ(Qualify("t.x.y"),
	          "error: Table \"t\" does not have a column named \"x\"\n\nCandidate bindings: \"a\", \"B\"");
}

TEST_F(ColumnRefBindingTest, PositionalReferencesNameTheColumnsInOrder) {
	BindFrom("t, u");
	auto third = Bind("#3");
	EXPECT_EQ(third->return_type.id(), LogicalTypeId::BIGINT);
	EXPECT_EQ(third->GetName(), "a");
	EXPECT_EQ(BindError("#5"), "Positional reference 5 out of range (total 4 columns)");
}

TEST_F(ColumnRefBindingTest, ColumnsWinOverSqlValueFunctions) {
	CreateTable("d", {{"current_date", LogicalType::DATE}});
	BindFrom("d");
	EXPECT_EQ(Bind("current_date")->expression_class, ExpressionClass::BOUND_COLUMN_REF);
	EXPECT_EQ(ExpressionBinder::GetSQLValueFunctionName("CURRENT_TIMESTAMP"), "get_current_timestamp");
	EXPECT_EQ(ExpressionBinder::GetSQLValueFunctionName("localtime"), "current_localtime");
	EXPECT_EQ(ExpressionBinder::GetSQLValueFunctionName("a"), "");
}

TEST_F(ColumnRefBindingTest, NameCollectionBindsEveryColumnAsNull) {
	binder->SetBindingMode(BindingMode::EXTRACT_NAMES);
	binder->SetCanContainNulls(true);
	auto bound = Bind("no_such_column");
	ASSERT_EQ(bound->expression_class, ExpressionClass::BOUND_CONSTANT);
	EXPECT_TRUE(bound->Cast<BoundConstantExpression>().value.IsNull());
}

TEST_F(ColumnRefBindingTest, BoundColumnsAreRecordedForTheClause) {
	BindFrom("t");
	auto expr = ParseExpression("a + a");
	ExpressionBinder expression_binder(*binder, Context());
	expression_binder.Bind(expr);
	ASSERT_EQ(expression_binder.bound_columns.size(), 2u);
	EXPECT_EQ(expression_binder.bound_columns[0].name, "a");
}

} // namespace vellum
