// Column resolution in a bind context: table and column lookups, their ambiguity and not-found
// errors, positional references, column references built for bindings and USING sets.

#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/planner/bind_context.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"

#include "../../catalog/entry_test_helpers.hpp"
#include "../../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

class ColumnResolutionTest : public EntryTest {
protected:
	ColumnResolutionTest() : binder(Binder::CreateBinder(Context())), context(binder->bind_context) {}

	//! A binding of INTEGER columns under an alias of up to three parts.
	void Add(BindingAlias alias, vector<std::string> names) {
		vector<LogicalType> types(names.size(), LogicalType::INTEGER);
		context.AddBinding(make_uniq<Binding>(BindingType::GENERIC, std::move(alias), std::move(types),
		                                      std::move(names), binder->GenerateTableIndex()));
	}

	std::string LookupError(const BindingAlias &alias, const std::string &column) {
		ErrorData error;
		auto binding = context.GetBinding(alias, column, error);
		EXPECT_FALSE(binding);
		return error.HasError() ? error.RawMessage() : std::string("(no error)");
	}

	shared_ptr<Binder> binder;
	BindContext &context;
};

} // namespace

TEST_F(ColumnResolutionTest, MissingTableNamesCandidateTables) {
	Add(BindingAlias("tbl"), {"x"});
	Add(BindingAlias("u"), {"x"});
	EXPECT_EQ(LookupError(BindingAlias("t"), "x"), "Referenced table \"t\" not found!\nCandidate tables: \"tbl\"");
	// the candidates carry exactly the parts the search gave
	Add(BindingAlias("memory", "main", "orders"), {"x"});
	EXPECT_EQ(LookupError(BindingAlias("main", "order"), "x"),
	          "Referenced table \"main.order\" not found!\nCandidate tables: \"main.orders\"");
}

TEST_F(ColumnResolutionTest, MissingTableInEmptyContextEndsAfterTheExclamationMark) {
	EXPECT_EQ(LookupError(BindingAlias("t"), "x"), "Referenced table \"t\" not found!");
}

TEST_F(ColumnResolutionTest, TableAmbiguityListsMinimalAliases) {
	Add(BindingAlias("s1", "t"), {"x"});
	Add(BindingAlias("s2", "t"), {"x"});
	ErrorData error;
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { context.GetBinding(BindingAlias("t"), "x", error); }),
	          "Ambiguous reference to table \"t\" (use: s1.t or s2.t)");
}

TEST_F(ColumnResolutionTest, DuplicateAliasesAskForAnExplicitAlias) {
	Add(BindingAlias("t"), {"x"});
	Add(BindingAlias("t"), {"x"});
	ErrorData error;
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { context.GetBinding(BindingAlias("t"), "x", error); }),
	          "Ambiguous reference to table \"t\" (duplicate alias \"t\", explicitly alias one of the tables using "
	          "\"AS my_alias\")");
}

TEST_F(ColumnResolutionTest, SameAliasIsNoAmbiguityForAColumnOnlyOneHas) {
	Add(BindingAlias("t"), {"a"});
	Add(BindingAlias("t"), {"x"});
	ErrorData error;
	auto binding = context.GetBinding(BindingAlias("t"), "X", error);
	ASSERT_TRUE(binding);
	EXPECT_EQ(binding->names[0], "x");
	EXPECT_FALSE(error.HasError());
}

TEST_F(ColumnResolutionTest, UnqualifiedColumnAmbiguityNamesBothTables) {
	Add(BindingAlias("a"), {"x"});
	Add(BindingAlias("b"), {"x", "y"});
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { context.GetMatchingBinding("x"); }),
	          "Ambiguous reference to column name \"x\" (use: \"a.x\" or \"b.x\")");
	auto binding = context.GetMatchingBinding("Y");
	ASSERT_TRUE(binding);
	EXPECT_EQ(binding->GetAlias(), "b");
	EXPECT_FALSE(context.GetMatchingBinding("z"));
	EXPECT_EQ(context.GetMatchingBindings("x").size(), 2u);
}

TEST_F(ColumnResolutionTest, SimilarBindingsQualifyNamesHeldTwice) {
	Add(BindingAlias("t"), {"name", "id"});
	auto similar = context.GetSimilarBindings("nme");
	ASSERT_FALSE(similar.empty());
	EXPECT_EQ(similar[0], "name");
	Add(BindingAlias("u"), {"name"});
	similar = context.GetSimilarBindings("nme");
	ASSERT_GE(similar.size(), 2u);
	EXPECT_EQ(similar[0].substr(2), "name");
	// one suggestion comes back even when nothing is similar
	EXPECT_EQ(context.GetSimilarBindings("qqqqqqqqqq").size(), 1u);
}

TEST_F(ColumnResolutionTest, PositionalReferencesCountOverAllBindings) {
	Add(BindingAlias("a"), {"a1", "a2"});
	Add(BindingAlias("b"), {"b1", "b2", "b3"});
	struct Case {
		idx_t position;
		const char *table;
		const char *column;
	};
	for (auto &row : vector<Case> {{1, "a", "a1"}, {3, "b", "b1"}, {5, "b", "b3"}, {0, "a", "rowid"}}) {
		SCOPED_TRACE(row.position);
		PositionalReferenceExpression ref(row.position);
		std::string table, column;
		EXPECT_EQ(context.BindColumn(ref, table, column), "");
		EXPECT_EQ(table, row.table);
		EXPECT_EQ(column, row.column);
	}
	PositionalReferenceExpression out_of_range(6);
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { context.PositionToColumn(out_of_range); }),
	          "Positional reference 6 out of range (total 5 columns)");
	auto column = context.PositionToColumn(*make_uniq<PositionalReferenceExpression>(2));
	EXPECT_EQ(column->column_names, (vector<std::string> {"a", "a2"}));
}

TEST_F(ColumnResolutionTest, ColumnReferencesCarryTheDeclaredName) {
	Add(BindingAlias("t"), {"a"});
	auto written_upper = context.CreateColumnReference("t", "A");
	EXPECT_EQ(written_upper->Cast<ColumnRefExpression>().column_names, (vector<std::string> {"t", "A"}));
	EXPECT_EQ(written_upper->alias, "a");
	EXPECT_EQ(context.CreateColumnReference("t", "a")->alias, "");
	// no binding: the reference is built as asked
	EXPECT_EQ(context.CreateColumnReference("c", "s", "u", "x")->Cast<ColumnRefExpression>().column_names,
	          (vector<std::string> {"c", "s", "u", "x"}));
}

TEST_F(ColumnResolutionTest, QualifiedColumnsBindThroughTheirBinding) {
	Add(BindingAlias("t"), {"a", "b"});
	ColumnRefExpression colref("b", "t");
	auto result = context.BindColumn(colref, 0);
	ASSERT_FALSE(result.HasError());
	auto &bound = result.expression->Cast<BoundColumnRefExpression>();
	EXPECT_EQ(bound.binding.column_index, 1u);
	ColumnRefExpression missing("c", "t");
	EXPECT_EQ(context.BindColumn(missing, 0).error.RawMessage(),
	          "Values list \"t\" does not have a column named \"c\"");
	ColumnRefExpression unqualified("a");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { context.BindColumn(unqualified, 0); }),
	          "Could not bind alias \"a\"!");
}

TEST_F(ColumnResolutionTest, UsingSetsHideTheirMembersFromUnqualifiedLookups) {
	Add(BindingAlias("a"), {"x"});
	Add(BindingAlias("b"), {"x"});
	auto set = make_uniq<UsingColumnSet>();
	set->primary_alias = BindingAlias("a");
	set->member_aliases = {BindingAlias("a"), BindingAlias("b")};
	auto &set_ref = *set;
	context.AddUsingBinding("x", set_ref);
	context.AddUsingBinding("X", set_ref);
	binder->AddUsingBindingSet(std::move(set));
	EXPECT_FALSE(context.GetMatchingBinding("x"));
	EXPECT_EQ(context.GetUsingBinding("x").get(), &set_ref);
	EXPECT_EQ(context.GetUsingBinding("x", BindingAlias("b")).get(), &set_ref);
	EXPECT_FALSE(context.GetUsingBinding("x", BindingAlias("c")));

	// a second merged group under the same name is ambiguous
	Add(BindingAlias("c"), {"X"});
	Add(BindingAlias("d"), {"x"});
	UsingColumnSet other;
	other.member_aliases = {BindingAlias("c"), BindingAlias("d")};
	context.AddUsingBinding("x", other);
	auto message = ErrorMessage<BinderException>([&]() { context.GetUsingBinding("x"); });
	EXPECT_TRUE(StringUtil::StartsWith(message, "Ambiguous column reference: column \"x\" can refer to either:\n"))
	    << message;
	EXPECT_TRUE(StringUtil::Contains(message, "[a.x, b.x]")) << message;
	EXPECT_TRUE(StringUtil::Contains(message, "[c.X, d.x]")) << message;

	context.RemoveUsingBinding("x", other);
	context.RemoveUsingBinding("x", set_ref);
	EXPECT_FALSE(context.GetUsingBinding("x"));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { context.RemoveUsingBinding("x", set_ref); }),
	          "Attempting to remove using binding that is not there");
}

} // namespace vellum
