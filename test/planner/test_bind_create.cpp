#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_secret_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/logical_plan_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/operator/logical_create.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class BindCreateTest : public EntryTest {
protected:
	BindCreateTest() : binder(Binder::CreateBinder(Context())) {}

	//! A sequence record: the simplest entry that goes into a schema.
	static unique_ptr<CreateSequenceInfo> Sequence(const std::string &catalog, const std::string &schema,
	                                                 bool temporary = false) {
		auto info = make_uniq<CreateSequenceInfo>();
		info->name = "seq";
		info->catalog = catalog;
		info->schema = schema;
		info->temporary = temporary;
		return info;
	}
	std::pair<std::string, std::string> Search(const std::string &catalog, const std::string &schema,
	                                           bool temporary = false) {
		auto info = Sequence(catalog, schema, temporary);
		binder->SearchSchema(*info);
		return {info->catalog, info->schema};
	}
	void CreateSchemaIn(const std::string &catalog_name, const std::string &name) {
		CreateSchemaInfo info;
		info.schema = name;
		Catalog::GetCatalog(Context(), catalog_name).CreateSchema(Context(), info);
	}
	void CreateType(const std::string &name, LogicalType type, bind_logical_type_function_t bind = nullptr) {
		CreateTypeInfo info(name, std::move(type), bind);
		Schema().CreateType(Transaction(), info);
	}
	BoundStatement BindCreate(unique_ptr<CreateInfo> info) {
		CreateStatement statement;
		statement.info = std::move(info);
		return binder->Bind(static_cast<SQLStatement &>(statement));
	}
	StatementProperties &Properties() { return binder->GetStatementProperties(); }

	shared_ptr<Binder> binder;
};

using CatalogSchema = std::pair<std::string, std::string>;

LogicalType BindModifiers(const BindLogicalTypeInput &input) {
	// the modifier becomes the width of a decimal, to show that it arrived
	return LogicalType::DECIMAL(static_cast<uint8_t>(input.modifiers[0].GetValue<int32_t>()), 0);
}

} // namespace

TEST_F(BindCreateTest, NewEntriesFindTheirCatalogAndSchema) {
	EXPECT_EQ(Search("", ""), CatalogSchema("memdb", "main")) << "the default database";
	EXPECT_EQ(Search("", "", true), CatalogSchema("temp", "main"));
	EXPECT_EQ(Search("", "s", true), CatalogSchema("temp", "s")) << "a temporary entry keeps its schema";
	EXPECT_EQ(Search("memdb", ""), CatalogSchema("memdb", "main"));

	EXPECT_EQ(ErrorMessage<ParserException>([&]() { Search("temp", "main"); }),
	          "Only TEMPORARY table names can use the \"temp\" catalog");
	EXPECT_EQ(ErrorMessage<ParserException>([&]() { Search("memdb", "main", true); }),
	          "TEMPORARY table names can *only* use the \"temp\" catalog");
	EXPECT_EQ(ErrorMessage<ParserException>([&]() { Search("Temp", "main", true); }),
	          "TEMPORARY table names can *only* use the \"temp\" catalog")
	    << "the temporary catalog is named exactly";
}

TEST_F(BindCreateTest, AOnePartQualifierMayNameADatabase) {
	AttachInMemoryDatabase(*database.db, "db1");
	EXPECT_EQ(Search("", "db1"), CatalogSchema("db1", "main"));
	EXPECT_EQ(binder->BindCatalog("db1"), "db1");
	EXPECT_EQ(binder->BindCatalog("nowhere"), "memdb") << "an unknown name falls back to the default database";

	CreateSchemaIn("memdb", "db1");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Search("", "db1"); }),
	          "Ambiguous reference to catalog or schema \"db1\" - use a fully qualified path like \"memdb.db1\"");
}

TEST_F(BindCreateTest, BindingASchemaTakesItsSpellingAndRegistersTheCatalog) {
	CreateSchemaIn("memdb", "MySchema");
	auto info = Sequence("", "myschema");
	auto &schema = binder->BindCreateSchema(*info);
	EXPECT_EQ(schema.name, "MySchema");
	EXPECT_EQ(info->schema, "MySchema");
	EXPECT_EQ(Properties().modified_databases.count("memdb"), 1u);

	auto temporary = Sequence("", "", true);
	auto other = Binder::CreateBinder(Context());
	other->BindCreateSchema(*temporary);
	EXPECT_TRUE(other->GetStatementProperties().modified_databases.empty()) << "temporary entries change nothing lasting";

	auto system = Sequence("system", "main");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { binder->BindCreateSchema(*system); }),
	          "Cannot create entry in system catalog");
	auto missing = Sequence("memdb", "nope");
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { binder->BindCreateSchema(*missing); }),
	          "Schema with name nope does not exist!");
}

TEST_F(BindCreateTest, CreateSchemaAndSequenceBindToCreateOperators) {
	auto schema_info = make_uniq<CreateSchemaInfo>();
	schema_info->catalog = "x";
	schema_info->schema = "s";
	auto result = BindCreate(std::move(schema_info));
	EXPECT_EQ(result.names, vector<std::string> {"Count"});
	EXPECT_EQ(result.types, vector<LogicalType> {LogicalType::BIGINT});
	auto &create_schema = result.plan->Cast<LogicalCreate>();
	EXPECT_EQ(create_schema.type, LogicalOperatorType::LOGICAL_CREATE_SCHEMA);
	EXPECT_EQ(create_schema.schema, nullptr);
	EXPECT_EQ(create_schema.info->catalog, "x") << "the record keeps the catalog as written";
	EXPECT_EQ(Properties().modified_databases.count("memdb"), 1u);
	EXPECT_EQ(Properties().return_type, StatementReturnType::NOTHING);
	EXPECT_FALSE(Properties().allow_stream_result);

	auto sequence = BindCreate(Sequence("", ""));
	auto &create_sequence = sequence.plan->Cast<LogicalCreate>();
	EXPECT_EQ(create_sequence.type, LogicalOperatorType::LOGICAL_CREATE_SEQUENCE);
	ASSERT_NE(create_sequence.schema, nullptr);
	EXPECT_EQ(create_sequence.schema->name, "main");
	EXPECT_EQ(create_sequence.info->catalog, "memdb");
	create_sequence.ResolveOperatorTypes();
	EXPECT_EQ(create_sequence.types, vector<LogicalType> {LogicalType::BIGINT});
}

TEST_F(BindCreateTest, ATypeDefinedAsAnotherStoresWhatThatOneStandsFor) {
	CreateType("a", LogicalType::INTEGER);
	auto alias = BindCreate(make_uniq<CreateTypeInfo>("b", LogicalType::USER("a")));
	auto &info = alias.plan->Cast<LogicalCreate>().info->Cast<CreateTypeInfo>();
	EXPECT_EQ(info.logical_type, LogicalType::INTEGER);
	auto &type_a = *Lookup(CatalogType::TYPE_ENTRY, "a");
	EXPECT_TRUE(info.dependencies.Contains(type_a));

	// a nested use is validated and recorded, but stored as written
	binder = Binder::CreateBinder(Context());
	auto nested = BindCreate(make_uniq<CreateTypeInfo>("c", LogicalType::LIST(LogicalType::USER("a"))));
	auto &nested_info = nested.plan->Cast<LogicalCreate>().info->Cast<CreateTypeInfo>();
	EXPECT_EQ(nested_info.logical_type, LogicalType::LIST(LogicalType::USER("a")));
	EXPECT_TRUE(nested_info.dependencies.Contains(type_a));

	binder = Binder::CreateBinder(Context());
	EXPECT_EQ(TypedErrorMessage(ExceptionType::CATALOG,
	                            [&]() {
		                            BindCreate(make_uniq<CreateTypeInfo>(
		                                "d", LogicalType::LIST(LogicalType::USER("nope"))));
	                            }),
	          "Type with name nope does not exist!");
}

TEST_F(BindCreateTest, AnEnumFromAQueryGetsItsValuesAsText) {
	vector<unique_ptr<Expression>> select_list;
	select_list.push_back(ColumnRef(0, 0, LogicalType::INTEGER));
	auto plan = make_uniq<LogicalProjection>(1, std::move(select_list));
	plan->AddChild(make_uniq<TestLeaf>(0, vector<LogicalType> {LogicalType::INTEGER}));
	plan->ResolveOperatorTypes();
	auto info = make_uniq<CreateTypeInfo>("m", LogicalType::INVALID);
	info->query = make_uniq<LogicalPlanStatement>(std::move(plan));
	auto result = BindCreate(std::move(info));

	auto &create = result.plan->Cast<LogicalCreate>();
	EXPECT_EQ(create.info->Cast<CreateTypeInfo>().query, nullptr);
	ASSERT_EQ(create.children.size(), 1u);
	auto &cast = create.children[0]->Cast<LogicalProjection>();
	ASSERT_EQ(cast.expressions.size(), 1u);
	EXPECT_EQ(cast.expressions[0]->GetExpressionClass(), ExpressionClass::BOUND_CAST);
	EXPECT_EQ(cast.expressions[0]->return_type, LogicalType::VARCHAR);

	binder = Binder::CreateBinder(Context());
	auto two_columns = make_uniq<TestLeaf>(0, vector<LogicalType> {LogicalType::VARCHAR, LogicalType::VARCHAR});
	two_columns->ResolveOperatorTypes();
	auto wide = make_uniq<CreateTypeInfo>("w", LogicalType::INVALID);
	wide->query = make_uniq<LogicalPlanStatement>(std::move(two_columns));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { BindCreate(std::move(wide)); }),
	          "The query must return a single column");
}

TEST_F(BindCreateTest, UserTypesResolveAtEveryDepth) {
	// types without user types come back untouched, alias included
	auto plain = LogicalType::STRUCT({{"x", LogicalType::INTEGER}});
	plain.SetAlias("my_struct");
	for (auto type : vector<LogicalType> {LogicalType::INTEGER, LogicalType::DECIMAL(18, 3),
	                                      LogicalType::LIST(LogicalType::INTEGER), plain}) {
		auto bound = type;
		binder->BindLogicalType(bound);
		EXPECT_EQ(bound, type);
		EXPECT_EQ(bound.GetAlias(), type.GetAlias());
	}

	auto mood = EnumOf({"a", "b"});
	CreateType("mood", mood);
	CreateType("feeling", LogicalType::USER("mood"));
	auto record = LogicalType::STRUCT({{"m", LogicalType::USER("mood")}, {"i", LogicalType::INTEGER}});
	record.SetAlias("record");
	binder->BindLogicalType(record);
	EXPECT_EQ(StructType::GetChildType(record, 0).id(), LogicalTypeId::ENUM);
	EXPECT_EQ(StructType::GetChildType(record, 1), LogicalType::INTEGER);
	EXPECT_EQ(record.GetAlias(), "record");

	auto array = LogicalType::ARRAY(LogicalType::USER("mood"), 3);
	binder->BindLogicalType(array);
	EXPECT_EQ(ArrayType::GetChildType(array).id(), LogicalTypeId::ENUM);
	EXPECT_EQ(ArrayType::GetSize(array), 3u);

	auto chained = LogicalType::USER("feeling");
	binder->BindLogicalType(chained);
	EXPECT_EQ(chained.id(), LogicalTypeId::ENUM) << "a user type defined as another resolves through both";

	auto with_modifier = LogicalType::USER("mood", {Value::INTEGER(1)});
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { binder->BindLogicalType(with_modifier); }),
	          "Type 'mood' does not take any type modifiers");
	CreateType("sized", LogicalType::INTEGER, BindModifiers);
	auto sized = LogicalType::USER("sized", {Value::INTEGER(7)});
	binder->BindLogicalType(sized);
	EXPECT_EQ(sized, LogicalType::DECIMAL(7, 0)) << "the modifier-binding function received the modifier";
}

TEST_F(BindCreateTest, TheObjectsOwnSchemaComesFirstForItsTypes) {
	CreateSchemaIn("memdb", "s");
	CreateType("t", LogicalType::INTEGER);
	CreateTypeInfo in_s("t", LogicalType::VARCHAR);
	Schema("s").CreateType(Transaction(), in_s);
	auto type = LogicalType::USER("t");
	binder->BindLogicalType(type, &catalog, "s");
	EXPECT_EQ(type, LogicalType::VARCHAR);
	auto in_main = LogicalType::USER("t");
	binder->BindLogicalType(in_main, &catalog, "main");
	EXPECT_EQ(in_main, LogicalType::INTEGER);

	// without a catalog, a one-part qualifier may name a database
	AttachInMemoryDatabase(*database.db, "db2");
	// a transaction writes to one database: the type of db2 is created in a new one
	connection.Commit();
	connection.Begin();
	MetaTransaction::Get(Context()).ModifyDatabase(OpenCatalog("db2").GetAttached());
	CreateTypeInfo in_db2("u", LogicalType::DOUBLE);
	OtherSchema("db2").CreateType(OtherTransaction("db2"), in_db2);
	auto qualified = LogicalType::USER("", "db2", "u", {});
	binder->BindLogicalType(qualified);
	EXPECT_EQ(qualified, LogicalType::DOUBLE);
}

TEST_F(BindCreateTest, IndexesFindTheirTableBeforeTheCatalogBindsThem) {
	auto table = TableInfo("t");
	table->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	CreateTable(std::move(table));
	Parser parser;
	parser.ParseQuery("SELECT 1 AS x");
	CreateViewInfo view(Schema(), "v");
	view.query = unique_ptr_cast<SelectStatement, SQLStatement>(std::move(parser.statements[0]));
	view.names = {"x"};
	view.types = {LogicalType::INTEGER};
	Schema().CreateView(Transaction(), view);

	auto index_on = [](const std::string &table_name) {
		auto info = make_uniq<CreateIndexInfo>();
		info->name = "i";
		info->table = table_name;
		return info;
	};
	CreateStatement on_table;
	on_table.info = index_on("t");
	// the index itself is bound by the table's catalog, whose index binding is not built yet
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { binder->Bind(static_cast<SQLStatement &>(on_table)); }),
	          "Binding CREATE INDEX is not supported yet");
	EXPECT_EQ(Properties().modified_databases.count("memdb"), 1u);

	binder = Binder::CreateBinder(Context());
	CreateStatement on_view;
	on_view.info = index_on("v");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { binder->Bind(static_cast<SQLStatement &>(on_view)); }),
	          "can only create an index on a base table");
	binder = Binder::CreateBinder(Context());
	CreateStatement on_nothing;
	on_nothing.info = index_on("nosuch");
	EXPECT_EQ(TypedErrorMessage(ExceptionType::CATALOG, [&]() { binder->Bind(static_cast<SQLStatement &>(on_nothing)); })
	              .rfind("Table with name nosuch does not exist!", 0),
	          0u);
}

TEST_F(BindCreateTest, SecretExpressionsAreCheckedBeforeTheSecretManagerSeesThem) {
	auto secret = [](unique_ptr<ParsedExpression> scope) {
		auto info = make_uniq<CreateSecretInfo>(OnCreateConflict::ERROR_ON_CONFLICT, SecretPersistType::DEFAULT);
		info->type = make_uniq<ConstantExpression>(Value("S3"));
		info->scope = std::move(scope);
		return info;
	};
	EXPECT_EQ(ErrorMessage<InvalidInputException>(
	              [&]() { BindCreate(secret(make_uniq<ConstantExpression>(Value::INTEGER(42)))); }),
	          "Create Secret scope must be of type VARCHAR or LIST(VARCHAR)");
	auto mixed = Value::STRUCT({{"a", Value("x")}, {"b", Value::INTEGER(1)}});
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { BindCreate(secret(make_uniq<ConstantExpression>(mixed))); }),
	          "Invalid input to scope parameter of create secret: only struct of VARCHARs is allowed");

	// a parameter with a type (the cast retypes it) gets as far as the check
	case_insensitive_bound_parameter_data_t values;
	BoundParameterMap parameters(values);
	binder->parameters = &parameters;
	auto parameter = make_uniq<ParameterExpression>();
	parameter->identifier = "1";
	auto cast = make_uniq<CastExpression>(LogicalType::VARCHAR, std::move(parameter));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { BindCreate(secret(std::move(cast))); }),
	          "Create Secret expressions can not have parameters!");
	binder->parameters = nullptr;

	// a well-formed secret reaches the secret manager, which has no secret types yet
	auto list = Value::LIST(LogicalType::VARCHAR, {Value("a"), Value("b")});
	EXPECT_EQ(
	    ErrorMessage<NotImplementedException>([&]() { BindCreate(secret(make_uniq<ConstantExpression>(list))); }),
	    "Creating secrets is not implemented yet");
	EXPECT_EQ(Properties().return_type, StatementReturnType::QUERY_RESULT);
}

} // namespace vellum
