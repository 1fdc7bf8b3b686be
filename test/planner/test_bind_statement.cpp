#include "planner_test_helpers.hpp"

#include "vellum/function/table_function.hpp"
#include "vellum/main/relation.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/call_statement.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/parser/statement/extension_statement.hpp"
#include "vellum/parser/statement/logical_plan_statement.hpp"
#include "vellum/parser/statement/relation_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_explain.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! A leaf that renders itself, since plan renderers are not built yet.
class RenderedLeaf : public TestLeaf {
public:
	RenderedLeaf()
	    : TestLeaf(0, vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE}) {}
	std::string ToString(ExplainFormat format) const override {
		return "leaf as " + std::string(EnumUtil::ToChars<ExplainFormat>(format));
	}
};

class BindStatementTest : public EntryTest {
protected:
	BindStatementTest() : binder(Binder::CreateBinder(Context())) {}

	//! A resolved projection of three columns under the table index, over a leaf of index 0.
	static unique_ptr<LogicalOperator> Plan(idx_t table_index) {
		vector<unique_ptr<Expression>> select_list;
		select_list.push_back(ColumnRef(0, 0, LogicalType::INTEGER));
		select_list.push_back(ColumnRef(0, 1, LogicalType::VARCHAR));
		select_list.push_back(ColumnRef(0, 2, LogicalType::DOUBLE));
		auto projection = make_uniq<LogicalProjection>(table_index, std::move(select_list));
		projection->AddChild(make_uniq<RenderedLeaf>());
		projection->ResolveOperatorTypes();
		return std::move(projection);
	}

	StatementProperties &Properties() { return binder->GetStatementProperties(); }

	//! The one statement of the SQL text, parsed.
	static unique_ptr<SQLStatement> Parse(const std::string &query) {
		Parser parser;
		parser.ParseQuery(query);
		return std::move(parser.statements[0]);
	}
	//! A table t(a INTEGER, b VARCHAR) in the test database.
	void CreateTestTable() {
		auto info = TableInfo("t");
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::VARCHAR));
		CreateTable(std::move(info));
	}

	shared_ptr<Binder> binder;
};

//! A relation that binds to a fixed plan.
class FixedRelation : public Relation {
public:
	unique_ptr<QueryNode> GetQueryNode() override { return make_uniq<FixedTextQueryNode>("SELECT 1"); }
	BoundStatement Bind(Binder &binder) override {
		BoundStatement result;
		result.plan = make_uniq<TestLeaf>(0, vector<LogicalType> {LogicalType::BIGINT});
		result.names = {"x"};
		result.types = {LogicalType::BIGINT};
		binder.GetStatementProperties().allow_stream_result = true;
		return result;
	}
	std::string ToString(idx_t depth) override { return std::string(depth, ' ') + "Fixed"; }
};

struct TestParseData : public ParserExtensionParseData {
	unique_ptr<ParserExtensionParseData> Copy() const override { return make_uniq<TestParseData>(); }
	std::string ToString() const override { return "TEST"; }
};

unique_ptr<FunctionData> BindOneColumn(ClientContext &context, TableFunctionBindInput &input,
                                       vector<LogicalType> &return_types, vector<std::string> &names) {
	return_types.push_back(LogicalType::BIGINT);
	names.push_back("x");
	return nullptr;
}

ParserExtensionPlanResult PlanTwoDatabases(ParserExtensionContext *info, ClientContext &context,
                                           unique_ptr<ParserExtensionParseData> parse_data) {
	ParserExtensionPlanResult result;
	result.function.name = "test_function";
	result.function.bind = BindOneColumn;
	result.modified_databases["a"] = StatementProperties::CatalogIdentity {1, 2};
	result.modified_databases["b"] = StatementProperties::CatalogIdentity {3, 4};
	result.requires_valid_transaction = false;
	result.return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace

TEST_F(BindStatementTest, ALogicalPlanIsAdoptedWithGeneratedNames) {
	LogicalPlanStatement statement(Plan(7));
	auto result = binder->Bind(static_cast<SQLStatement &>(statement));
	EXPECT_EQ(result.names, (vector<std::string> {"col0", "col1", "col2"}));
	EXPECT_EQ(result.types, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE}));
	EXPECT_EQ(statement.plan, nullptr) << "the plan moved into the result";
	EXPECT_TRUE(Properties().allow_stream_result);
	EXPECT_EQ(Properties().return_type, StatementReturnType::QUERY_RESULT);
	EXPECT_EQ(binder->GenerateTableIndex(), 8u) << "later operators never reuse an index of the plan";

	auto child = Binder::CreateBinder(Context(), binder.get());
	LogicalPlanStatement nested(Plan(0));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { child->Bind(nested); }),
	          "LogicalPlanStatement should be bound in root binder");
}

TEST_F(BindStatementTest, ExplainWrapsTheInnerPlanAndKeepsItsProperties) {
	for (auto explain_type : {ExplainType::EXPLAIN_STANDARD, ExplainType::EXPLAIN_ANALYZE}) {
		auto explain_binder = Binder::CreateBinder(Context());
		ExplainStatement statement(make_uniq<LogicalPlanStatement>(make_uniq<RenderedLeaf>()), explain_type,
		                           ExplainFormat::JSON);
		auto result = explain_binder->Bind(static_cast<SQLStatement &>(statement));

		EXPECT_EQ(result.names, (vector<std::string> {"explain_key", "explain_value"}));
		EXPECT_EQ(result.types, (vector<LogicalType> {LogicalType::VARCHAR, LogicalType::VARCHAR}));
		auto &explain = result.plan->Cast<LogicalExplain>();
		EXPECT_EQ(explain.explain_type, explain_type);
		EXPECT_EQ(explain.explain_format, ExplainFormat::JSON);
		EXPECT_EQ(explain.logical_plan_unopt, "leaf as JSON") << "the bound plan, rendered in the format asked for";
		EXPECT_TRUE(explain.physical_plan.empty());
		ASSERT_EQ(explain.children.size(), 1u);
		EXPECT_EQ(explain.children[0]->type, LogicalOperatorType::LOGICAL_DUMMY_SCAN);
		explain.ResolveOperatorTypes();
		EXPECT_EQ(explain.types, result.types);
		EXPECT_EQ(explain.GetColumnBindings(), (vector<ColumnBinding> {ColumnBinding(0, 0), ColumnBinding(0, 1)}));
		EXPECT_EQ(explain.EstimateCardinality(Context()), 3u);
		// streaming stays as the inner statement set it
		auto &properties = explain_binder->GetStatementProperties();
		EXPECT_TRUE(properties.allow_stream_result);
		EXPECT_EQ(properties.return_type, StatementReturnType::QUERY_RESULT);
	}
}

TEST_F(BindStatementTest, ARelationBindsItself) {
	auto relation = make_shared_ptr<FixedRelation>();
	RelationStatement statement(relation);
	EXPECT_EQ(statement.query_text, "SELECT 1");
	auto copy = statement.Copy();
	EXPECT_EQ(copy->Cast<RelationStatement>().relation.get(), relation.get()) << "copies share the relation";
	EXPECT_EQ(statement.ToString(), "Fixed");

	auto result = binder->Bind(static_cast<SQLStatement &>(statement));
	EXPECT_EQ(result.names, vector<std::string> {"x"});
	EXPECT_EQ(result.plan->type, LogicalOperatorType::LOGICAL_DUMMY_SCAN);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { RelationStatement empty(nullptr); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST_F(BindStatementTest, AnExtensionStatementTakesThePropertiesItsPlanFunctionGives) {
	Properties().modified_databases["old"] = StatementProperties::CatalogIdentity {9, 9};
	Properties().read_databases["kept"] = StatementProperties::CatalogIdentity {5, 5};
	ParserExtension extension;
	extension.plan_callback = PlanTwoDatabases;
	ExtensionStatement statement(extension, make_uniq<TestParseData>());
	auto bound = binder->Bind(static_cast<SQLStatement &>(statement));
	EXPECT_EQ(bound.names, vector<std::string> {"x"});
	EXPECT_EQ(bound.types, vector<LogicalType> {LogicalType::BIGINT});
	ASSERT_NE(bound.plan, nullptr);
	EXPECT_EQ(bound.plan->type, LogicalOperatorType::LOGICAL_GET);
	EXPECT_EQ(statement.parse_data, nullptr) << "the parse data went to the plan function";
	EXPECT_EQ(Properties().modified_databases.size(), 2u);
	EXPECT_EQ(Properties().modified_databases.count("a"), 1u);
	EXPECT_EQ(Properties().modified_databases.count("b"), 1u);
	EXPECT_EQ(Properties().read_databases.count("kept"), 1u);
	EXPECT_FALSE(Properties().requires_valid_transaction);
	EXPECT_EQ(Properties().return_type, StatementReturnType::NOTHING);
}

TEST_F(BindStatementTest, SelectBindsItsQueryAndMayStream) {
	CreateTestTable();
	auto statement = Parse("SELECT a, b AS name, a + 1 FROM t");
	auto result = binder->Bind(*statement);
	EXPECT_EQ(result.names, (vector<std::string> {"a", "name", "(a + 1)"}));
	EXPECT_EQ(result.types, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::INTEGER}));
	ASSERT_NE(result.plan, nullptr);
	EXPECT_EQ(result.plan->type, LogicalOperatorType::LOGICAL_PROJECTION);
	EXPECT_TRUE(Properties().allow_stream_result);
	EXPECT_EQ(Properties().return_type, StatementReturnType::QUERY_RESULT);
	EXPECT_TRUE(Properties().requires_valid_transaction);
	EXPECT_EQ(Properties().read_databases.count("memdb"), 1u) << "the table's catalog is read";
	EXPECT_TRUE(Properties().modified_databases.empty());

	// errors of the query node come through unchanged
	auto missing = Parse("SELECT 1 FROM nosuch");
	auto other = Binder::CreateBinder(Context());
	EXPECT_EQ(TypedErrorMessage(ExceptionType::CATALOG, [&]() { other->Bind(*missing); }).rfind("Table with name nosuch", 0),
	          0u);
}

TEST_F(BindStatementTest, CallBindsAsASelectFromTheFunction) {
	CallStatement statement;
	vector<unique_ptr<ParsedExpression>> arguments;
	arguments.push_back(make_uniq<ConstantExpression>(Value::BIGINT(3)));
	statement.function = make_uniq<FunctionExpression>("range", std::move(arguments));
	auto result = binder->Bind(static_cast<SQLStatement &>(statement));
	EXPECT_EQ(statement.function, nullptr) << "the call moved into the SELECT";
	EXPECT_EQ(result.names, vector<std::string> {"range"});
	EXPECT_EQ(result.types, vector<LogicalType> {LogicalType::BIGINT});
	EXPECT_FALSE(Properties().allow_stream_result);
}

TEST_F(BindStatementTest, CatalogsAreRecordedWithTheirIdentity) {
	auto &properties = Properties();
	properties.RegisterDBRead(catalog, Context());
	ASSERT_EQ(properties.read_databases.count("memdb"), 1u);
	auto identity = properties.read_databases["memdb"];
	EXPECT_EQ(identity.catalog_oid, catalog.GetOid());
	EXPECT_EQ(identity.catalog_version, catalog.GetCatalogVersion(Context()).GetIndex());
	properties.RegisterDBModify(catalog, Context());
	properties.RegisterDBModify(catalog, Context());
	EXPECT_EQ(properties.modified_databases.size(), 1u) << "a second registration replaces the first";
}

} // namespace vellum
