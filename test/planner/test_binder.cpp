#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression_binder.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class BinderTest : public EntryTest {
protected:
	ViewCatalogEntry &CreateView(const std::string &name) {
		auto info = make_uniq<CreateViewInfo>(Schema(), name);
		info->query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1"));
		info->names = {"x"};
		info->types = {LogicalType::INTEGER};
		return Schema().CreateView(Transaction(), *info)->Cast<ViewCatalogEntry>();
	}
};

//! A statement of any kind, for the dispatchers.
class KindStatement : public SQLStatement {
public:
	explicit KindStatement(StatementType type) : SQLStatement(type) {}
	std::string ToString() const override { return "statement"; }
	unique_ptr<SQLStatement> Copy() const override { return make_uniq<KindStatement>(type); }
};

//! A query node of a chosen kind with nothing in it.
class KindQueryNode : public QueryNode {
public:
	explicit KindQueryNode(QueryNodeType type) : QueryNode(type) {}
	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override { return select_list; }
	std::string ToString() const override { return "node"; }
	unique_ptr<QueryNode> Copy() const override { return make_uniq<KindQueryNode>(type); }

	vector<unique_ptr<ParsedExpression>> select_list;
};

class KindTableRef : public TableRef {
public:
	explicit KindTableRef(TableReferenceType type) : TableRef(type) {}
	std::string ToString() const override { return "ref"; }
	unique_ptr<TableRef> Copy() override { return make_uniq<KindTableRef>(type); }
};

} // namespace

TEST_F(BinderTest, NestingIsBoundedByTheExpressionDepthSetting) {
	ClientConfig::GetConfig(Context()).max_expression_depth = 10;
	auto root = Binder::CreateBinder(Context());
	EXPECT_EQ(root->GetBinderDepth(), 2u);
	vector<shared_ptr<Binder>> chain{root};
	for (idx_t i = 0; i < 8; i++) {
		chain.push_back(Binder::CreateBinder(Context(), chain.back().get()));
	}
	EXPECT_EQ(chain.back()->GetBinderDepth(), 10u);
	EXPECT_EQ(&chain.back()->GetRootBinder(), root.get());
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Binder::CreateBinder(Context(), chain.back().get()); }),
	          "Max expression depth limit of 10 exceeded. Use \"SET max_expression_depth TO x\" to increase the "
	          "maximum expression depth.");
}

TEST_F(BinderTest, TheRootKeepsTheStateOfTheWholeTree) {
	auto root = Binder::CreateBinder(Context());
	auto left = Binder::CreateBinder(Context(), root.get());
	auto right = Binder::CreateBinder(Context(), root.get());
	auto nested = Binder::CreateBinder(Context(), left.get(), BinderType::VIEW_BINDER);
	vector<idx_t> indexes{root->GenerateTableIndex(), left->GenerateTableIndex(), right->GenerateTableIndex(),
	                      nested->GenerateTableIndex()};
	EXPECT_EQ(indexes, (vector<idx_t>{0, 1, 2, 3}));

	right->SetAlwaysRequireRebind();
	EXPECT_TRUE(root->GetStatementProperties().always_require_rebind);
	nested->SetBindingMode(BindingMode::EXTRACT_NAMES);
	EXPECT_EQ(root->GetBindingMode(), BindingMode::EXTRACT_NAMES);
	left->AddTableName("T");
	right->AddTableName("t");
	right->AddTableName("t");
	EXPECT_EQ(root->GetTableNames().size(), 2u);

	auto first = make_uniq<TableFunctionRef>();
	first->alias = "alias";
	first->column_name_alias = {"c"};
	auto *first_ptr = first.get();
	left->AddReplacementScan("Data", std::move(first));
	right->AddReplacementScan("DATA", make_uniq<TableFunctionRef>());
	auto &scans = root->GetReplacementScans();
	ASSERT_EQ(scans.size(), 1u);
	EXPECT_EQ(scans["data"].get(), first_ptr);
	EXPECT_TRUE(first_ptr->alias.empty());
	EXPECT_TRUE(first_ptr->column_name_alias.empty());

	// nulls and the parameter map are per binder
	left->SetCanContainNulls(true);
	EXPECT_FALSE(root->CanContainNulls());
}

TEST_F(BinderTest, ExpressionBindersShareAStackUpToAViewBinder) {
	auto root = Binder::CreateBinder(Context());
	auto child = Binder::CreateBinder(Context(), root.get());
	auto view = Binder::CreateBinder(Context(), child.get(), BinderType::VIEW_BINDER);
	auto inside_view = Binder::CreateBinder(Context(), view.get());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { root->GetActiveBinder(); }), "'back' called on an empty vector!");
	{
		ExpressionBinder outer(*root, Context());
		ExpressionBinder inner(*child, Context());
		EXPECT_EQ(&root->GetActiveBinder(), &inner);
		EXPECT_EQ(root->GetActiveBinders().size(), 2u);
		EXPECT_FALSE(view->HasActiveBinder());
		{
			ExpressionBinder replacing(*child, Context(), true);
			EXPECT_EQ(&root->GetActiveBinder(), &replacing);
			EXPECT_EQ(root->GetActiveBinders().size(), 2u);
			ExpressionBinder in_view(*inside_view, Context());
			EXPECT_EQ(view->GetActiveBinders().size(), 1u);
			// a nested binder starts five units deeper than the active one
			EXPECT_EQ(replacing.GetStackDepth(), inner.GetStackDepth() + 5);
			EXPECT_EQ(in_view.GetStackDepth(), 5u);
		}
		EXPECT_EQ(&root->GetActiveBinder(), &inner);
	}
	EXPECT_FALSE(root->HasActiveBinder());
}

TEST_F(BinderTest, RecursiveViewsAreRefused) {
	auto &first = CreateView("v1");
	auto &second = CreateView("v2");
	auto root = Binder::CreateBinder(Context());
	root->AddBoundView(first);
	auto view_binder = Binder::CreateBinder(Context(), root.get(), BinderType::VIEW_BINDER);
	view_binder->AddBoundView(second);
	auto inner = Binder::CreateBinder(Context(), view_binder.get(), BinderType::VIEW_BINDER);
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { inner->AddBoundView(first); }),
	          "infinite recursion detected: attempting to recursively bind view \"v1\"");
	// side by side is fine
	auto sibling = Binder::CreateBinder(Context(), root.get(), BinderType::VIEW_BINDER);
	EXPECT_NO_THROW(sibling->AddBoundView(second));
}

TEST_F(BinderTest, ChildrenInheritCtesAndParametersUnlessTheyBindAView) {
	CommonTableExpressionInfo info;
	auto root = Binder::CreateBinder(Context());
	root->AddCTE("c", info);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { root->AddCTE("C", info); }), "Duplicate CTE \"C\" in query!");
	case_insensitive_bound_parameter_data_t supplied;
	BoundParameterMap parameters(supplied);
	root->parameters = &parameters;
	auto child = Binder::CreateBinder(Context(), root.get());
	auto view = Binder::CreateBinder(Context(), root.get(), BinderType::VIEW_BINDER);
	EXPECT_EQ(child->parameters.get(), &parameters);
	EXPECT_EQ(view->parameters.get(), nullptr);
	// the CTE names of this scope are its own: the parent's are found by lookup
	EXPECT_TRUE(child->cte_bindings.empty());
}

TEST_F(BinderTest, CorrelatedColumnsAreKeptOnceMostRecentFirst) {
	auto binder = Binder::CreateBinder(Context());
	EXPECT_EQ(binder->correlated_columns.delim_position, idx_t(1) << 63);
	CorrelatedColumns other;
	other.AddColumn(CorrelatedColumnInfo(ColumnBinding(0, 2), LogicalType::INTEGER, "b", 1));
	other.AddColumn(CorrelatedColumnInfo(ColumnBinding(0, 1), LogicalType::INTEGER, "a", 1));
	binder->AddCorrelatedColumn(CorrelatedColumnInfo(ColumnBinding(0, 3), LogicalType::INTEGER, "c", 1));
	// [a, b] merged into [c] gives [b, a, c]
	binder->MergeCorrelatedColumns(other);
	vector<std::string> names;
	for (auto &column : binder->correlated_columns) {
		names.push_back(column.name);
	}
	EXPECT_EQ(names, (vector<std::string>{"b", "a", "c"}));
	binder->AddCorrelatedColumn(CorrelatedColumnInfo(ColumnBinding(0, 1), LogicalType::BIGINT, "other", 2));
	EXPECT_EQ(binder->correlated_columns.size(), 3u);
	EXPECT_EQ(binder->correlated_columns.delim_position, (idx_t(1) << 63) + 3);

	auto source = Binder::CreateBinder(Context());
	source->AddCorrelatedColumn(CorrelatedColumnInfo(ColumnBinding(5, 5), LogicalType::INTEGER, "e", 1));
	auto delim = source->correlated_columns.delim_position;
	binder->MoveCorrelatedExpressions(*source);
	EXPECT_TRUE(source->correlated_columns.empty());
	EXPECT_EQ(source->correlated_columns.delim_position, delim);
	EXPECT_EQ(binder->correlated_columns[0].name, "e");
}

TEST_F(BinderTest, DispatchersReportWhatIsNotBound) {
	auto binder = Binder::CreateBinder(Context());
	struct StatementCase {
		StatementType type;
		std::string message;
	};
	vector<StatementCase> statements = {
	    {StatementType::COPY_DATABASE_STATEMENT, "Binding COPY_DATABASE statements is not implemented yet"},
	    {StatementType::MULTI_STATEMENT, "Unimplemented statement type \"MULTI\" for Bind"},
	    {StatementType::ANALYZE_STATEMENT, "Unimplemented statement type \"ANALYZE\" for Bind"},
	    {StatementType::INVALID_STATEMENT, "Unimplemented statement type \"INVALID\" for Bind"},
	};
	for (auto &c : statements) {
		KindStatement statement(c.type);
		EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { binder->Bind(statement); }), c.message);
	}

	KindQueryNode set_operation(QueryNodeType::SET_OPERATION_NODE);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { binder->BindNode(set_operation); }),
	          "Binding set operation nodes is not implemented yet");
	BoundQueryNode bound_subquery(QueryNodeType::BOUND_SUBQUERY_NODE);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binder->CreatePlan(bound_subquery); }),
	          "Unsupported bound query node type");

	KindTableRef cte(TableReferenceType::CTE);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binder->Bind(cte); }), "Unknown table ref type (CTE)");
	TableFunctionRef function;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binder->Bind(static_cast<TableRef &>(function)); }),
	          "Table function reference without a function call");
	BoundTableRef show(TableReferenceType::SHOW_REF);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { binder->CreatePlan(show); }),
	          "Unsupported bound table ref type (SHOW_REF)");
}

} // namespace vellum
