#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/bind_context.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class BindContextTest : public EntryTest {
protected:
	BindContextTest() : binder(Binder::CreateBinder(Context())), context(binder->bind_context) {}

	vector<std::string> Names() {
		vector<std::string> names;
		vector<LogicalType> types;
		context.GetTypesAndNames(names, types);
		return names;
	}

	shared_ptr<Binder> binder;
	BindContext &context;
};

//! A bound subquery with the given column names, all INTEGER.
unique_ptr<BoundQueryNode> Subquery(vector<std::string> names) {
	auto node = make_uniq<BoundQueryNode>(QueryNodeType::SELECT_NODE);
	node->types = vector<LogicalType>(names.size(), LogicalType::INTEGER);
	node->names = std::move(names);
	return node;
}

} // namespace

TEST(BindContextNames, AliasListsRenameAndNamesStayUnique) {
	EXPECT_EQ(BindContext::AliasColumnNames("s", {"a", "b"}, {"x"}), (vector<std::string>{"x", "b"}));
	EXPECT_EQ(BindContext::AliasColumnNames("s", {"a", "A"}, {}), (vector<std::string>{"a", "A_1"}));
	EXPECT_EQ(BindContext::AliasColumnNames("s", {"a", "b"}, {"b"}), (vector<std::string>{"b", "b_1"}));
	EXPECT_EQ(BindContext::AliasColumnNames("s", {"a", "A", "a"}, {}), (vector<std::string>{"a", "A_1", "a_2"}));
	EXPECT_EQ(BindContext::AliasColumnNames("s", {"a", "x"}, {"x"}), (vector<std::string>{"x", "x_1"}));
	EXPECT_EQ(ErrorMessage<BinderException>([]() {
		          BindContext::AliasColumnNames("s", {"a", "b"}, {"x", "y", "z"});
	          }),
	          "table \"s\" has 2 columns available but 3 columns specified");
}

TEST_F(BindContextTest, BindingsAreListedInRegistrationOrder) {
	TableFunctionRef ref;
	ref.column_name_alias = {"x"};
	auto subquery = Subquery({"a", "b"});
	context.AddSubquery(0, "s", ref, *subquery);
	context.AddGenericBinding(1, "v", {"c"}, {LogicalType::VARCHAR});
	EXPECT_EQ(Names(), (vector<std::string>{"x", "b", "c"}));
	vector<std::string> names{"existing"};
	vector<LogicalType> types{LogicalType::DATE};
	context.GetTypesAndNames(names, types);
	EXPECT_EQ(names.size(), 4u);
	EXPECT_EQ(types.back(), LogicalType::VARCHAR);

	// the same alias twice is registered twice
	context.AddGenericBinding(2, "v", {"d"}, {LogicalType::INTEGER});
	EXPECT_EQ(context.GetBindingAliases().size(), 3u);
	context.RemoveContext({BindingAlias("V")});
	EXPECT_EQ(Names(), (vector<std::string>{"x", "b"}));
	context.RemoveContext({BindingAlias("nothing")});
	EXPECT_EQ(Names(), (vector<std::string>{"x", "b"}));
}

TEST_F(BindContextTest, BaseTablesAreNamedByAliasOrTable) {
	vector<ColumnIndex> column_ids;
	context.AddBaseTable(0, "", {"a"}, {LogicalType::INTEGER}, column_ids, "tbl");
	context.AddBaseTable(1, "x", {"b"}, {LogicalType::INTEGER}, column_ids, "tbl2");
	auto aliases = context.GetBindingAliases();
	ASSERT_EQ(aliases.size(), 2u);
	EXPECT_TRUE(aliases[0] == BindingAlias("tbl"));
	EXPECT_TRUE(aliases[1] == BindingAlias("x"));

	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	auto &table = CreateTable(std::move(info))->Cast<TableCatalogEntry>();
	context.AddBaseTable(2, "", {"a"}, {LogicalType::INTEGER}, column_ids, table);
	auto &table_binding = context.GetBindingsList().back()->Cast<TableBinding>();
	EXPECT_TRUE(table_binding.alias == BindingAlias("memdb", "main", "t"));
	EXPECT_TRUE(table_binding.HasMatchingBinding("rowid"));
	context.AddBaseTable(3, "", {"a"}, {LogicalType::INTEGER}, column_ids, table, false);
	EXPECT_FALSE(context.GetBindingsList().back()->HasMatchingBinding("rowid"));
}

TEST_F(BindContextTest, MergingAndRemovingKeepsUsingSetsConsistent) {
	auto left = Binder::CreateBinder(Context(), binder.get());
	auto right = Binder::CreateBinder(Context(), binder.get());
	left->bind_context.AddGenericBinding(0, "a", {"x"}, {LogicalType::INTEGER});
	right->bind_context.AddGenericBinding(1, "b", {"x", "y"}, {LogicalType::INTEGER, LogicalType::INTEGER});
	right->bind_context.AddGenericBinding(2, "c", {"z"}, {LogicalType::INTEGER});
	context.AddContext(std::move(left->bind_context));
	context.AddContext(std::move(right->bind_context));
	EXPECT_EQ(Names(), (vector<std::string>{"x", "x", "y", "z"}));

	// x merged from a (primary) and b, y from b alone with c as primary
	auto x_set = make_uniq<UsingColumnSet>();
	x_set->primary_alias = BindingAlias("a");
	x_set->member_aliases = {BindingAlias("a"), BindingAlias("b")};
	auto y_set = make_uniq<UsingColumnSet>();
	y_set->primary_alias = BindingAlias("c");
	y_set->member_aliases = {BindingAlias("b"), BindingAlias("c")};
	auto &x_ref = *x_set;
	auto &y_ref = *y_set;
	context.AddUsingBinding("x", x_ref);
	context.AddUsingBinding("x", x_ref);
	context.AddUsingBinding("y", y_ref);
	context.AddUsingBindingSet(std::move(x_set));
	context.AddUsingBindingSet(std::move(y_set));

	// removing b drops it from both sets; x keeps member a and primary a, y keeps c
	context.RemoveContext({BindingAlias("b")});
	EXPECT_EQ(x_ref.member_aliases.size(), 1u);
	EXPECT_EQ(y_ref.member_aliases.size(), 1u);
	EXPECT_EQ(Names(), (vector<std::string>{"x", "z"}));
	// removing c, the primary side of y, drops y but not x
	context.RemoveContext({BindingAlias("c")});
	EXPECT_EQ(Names(), (vector<std::string>{"x"}));
	EXPECT_TRUE(y_ref.member_aliases.empty());
}

TEST_F(BindContextTest, CommonTableExpressionsAreKeptApart) {
	context.AddCTEBinding(0, "r", {"a"}, {LogicalType::INTEGER}, true);
	EXPECT_NE(context.GetCTEBinding("R"), nullptr);
	EXPECT_NE(context.GetCTEBinding("recurring.r"), nullptr);
	EXPECT_TRUE(context.GetBindingsList().empty());
	EXPECT_EQ(*context.cte_reference_map["r"], 0u);
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { context.AddCTEBinding(1, "R", {"a"}, {LogicalType::INTEGER}); }),
	          "Duplicate CTE binding \"R\" in query!");
	context.RemoveCTEBinding("never registered");
	context.RemoveCTEBinding("r");
	EXPECT_EQ(context.GetCTEBinding("r"), nullptr);
	EXPECT_EQ(context.cte_reference_map.count("r"), 0u);

	// a regular child shares the CTE bindings and the counters
	context.AddCTEBinding(2, "shared", {"a"}, {LogicalType::INTEGER});
	auto child = Binder::CreateBinder(Context(), binder.get());
	EXPECT_EQ(child->bind_context.GetCTEBinding("shared"), context.GetCTEBinding("shared"));
	(*child->bind_context.cte_reference_map["shared"])++;
	EXPECT_EQ(*context.cte_reference_map["shared"], 1u);
	auto view_child = Binder::CreateBinder(Context(), binder.get(), BinderType::VIEW_BINDER);
	EXPECT_EQ(view_child->bind_context.GetCTEBinding("shared"), nullptr);
}

} // namespace vellum
