// The operators of CREATE TABLE/SCHEMA/SEQUENCE/VIEW, ALTER and DROP, run through a connection:
// the statements arrive as parse records (CREATE) or as logical plans (DROP), the way the binder
// hands them over.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/logical_plan_statement.hpp"
#include "vellum/planner/operator/logical_create.hpp"
#include "vellum/planner/operator/logical_simple.hpp"

#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

class SchemaOperatorTest : public ::testing::Test {
protected:
	SchemaOperatorTest() : db(OpenTestInstance()), connection(*db) {}

	ClientContext &Context() { return *connection.context; }

	unique_ptr<QueryResult> Create(unique_ptr<CreateInfo> info) {
		auto statement = make_uniq<CreateStatement>();
		statement->info = std::move(info);
		return Context().Query(std::move(statement), false);
	}
	unique_ptr<QueryResult> CreateTable(const std::string &schema, const std::string &name,
	                                    OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT) {
		auto info = make_uniq<CreateTableInfo>(std::string(), schema, name);
		info->columns.AddColumn(ColumnDefinition("i", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("s", LogicalType::VARCHAR));
		info->on_conflict = on_conflict;
		return Create(std::move(info));
	}
	unique_ptr<QueryResult> CreateSchema(const std::string &name, const std::string &catalog = std::string(),
	                                     OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT) {
		auto info = make_uniq<CreateSchemaInfo>();
		info->catalog = catalog;
		info->schema = name;
		info->on_conflict = on_conflict;
		return Create(std::move(info));
	}
	//! Runs the drop as the binder plans it, without the binder's own checks.
	unique_ptr<QueryResult> Drop(CatalogType type, const std::string &schema, const std::string &name,
	                             OnEntryNotFound if_not_found = OnEntryNotFound::THROW_EXCEPTION) {
		auto info = make_uniq<DropInfo>();
		info->type = type;
		info->catalog = "memory";
		info->schema = schema;
		info->name = name;
		info->if_not_found = if_not_found;
		auto plan = make_uniq<LogicalSimple>(LogicalOperatorType::LOGICAL_DROP, std::move(info));
		return Context().Query(make_uniq<LogicalPlanStatement>(std::move(plan)), false);
	}
	bool TableExists(const std::string &schema, const std::string &name) {
		Context().transaction.BeginTransaction();
		auto entry = Catalog::GetEntry(Context(), "memory", schema, EntryLookupInfo(CatalogType::TABLE_ENTRY, name),
		                               OnEntryNotFound::RETURN_NULL);
		Context().transaction.Commit();
		return entry != nullptr;
	}
	bool SchemaExists(const std::string &name) {
		Context().transaction.BeginTransaction();
		auto schema = Catalog::GetSchema(Context(), "memory", name, OnEntryNotFound::RETURN_NULL);
		Context().transaction.Commit();
		return schema != nullptr;
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
};

#define EXPECT_SUCCESS(result)                                                                                         \
	do {                                                                                                               \
		auto query_result = (result);                                                                                  \
		EXPECT_FALSE(query_result->HasError()) << query_result->GetError();                                            \
	} while (0)

#define EXPECT_QUERY_ERROR(result, type, text)                                                                         \
	do {                                                                                                               \
		auto query_result = (result);                                                                                  \
		ASSERT_TRUE(query_result->HasError());                                                                         \
		EXPECT_EQ(query_result->GetErrorType(), type) << query_result->GetError();                                     \
		EXPECT_NE(query_result->GetError().find(text), std::string::npos) << query_result->GetError();                 \
	} while (0)

TEST_F(SchemaOperatorTest, CreateTableAppliesItsConflictRule) {
	EXPECT_SUCCESS(CreateTable("main", "t"));
	EXPECT_TRUE(TableExists("main", "t"));
	EXPECT_QUERY_ERROR(CreateTable("main", "t"), ExceptionType::CATALOG, "already exists");
	EXPECT_SUCCESS(CreateTable("main", "t", OnCreateConflict::IGNORE_ON_CONFLICT));
	EXPECT_SUCCESS(CreateTable("main", "t", OnCreateConflict::REPLACE_ON_CONFLICT));
	EXPECT_TRUE(TableExists("main", "t"));
}

TEST_F(SchemaOperatorTest, CreateStatementsReturnNoRows) {
	auto result = CreateTable("main", "t");
	ASSERT_FALSE(result->HasError()) << result->GetError();
	EXPECT_EQ(static_cast<MaterializedQueryResult &>(*result).RowCount(), 0u);
}

TEST_F(SchemaOperatorTest, CreateSchemaAndTableInIt) {
	EXPECT_SUCCESS(CreateSchema("s"));
	EXPECT_TRUE(SchemaExists("s"));
	EXPECT_QUERY_ERROR(CreateSchema("s"), ExceptionType::CATALOG, "already exists");
	EXPECT_SUCCESS(CreateSchema("s", std::string(), OnCreateConflict::IGNORE_ON_CONFLICT));
	EXPECT_SUCCESS(CreateTable("s", "t"));
	EXPECT_TRUE(TableExists("s", "t"));
	EXPECT_FALSE(TableExists("main", "t"));
}

TEST_F(SchemaOperatorTest, CreateSchemaInSystemCatalogFails) {
	// planned directly: the operator refuses even when binding let it through
	auto info = make_uniq<CreateSchemaInfo>();
	info->catalog = "system";
	info->schema = "s";
	auto plan = make_uniq<LogicalCreate>(LogicalOperatorType::LOGICAL_CREATE_SCHEMA, std::move(info));
	EXPECT_QUERY_ERROR(Context().Query(make_uniq<LogicalPlanStatement>(std::move(plan)), false), ExceptionType::BINDER,
	                   "Cannot create schema in system catalog");
}

TEST_F(SchemaOperatorTest, CreateSequence) {
	auto info = make_uniq<CreateSequenceInfo>();
	info->schema = "main";
	info->name = "seq";
	EXPECT_SUCCESS(Create(std::move(info)));
	Context().transaction.BeginTransaction();
	const std::string name = "seq";
	auto entry = Catalog::GetEntry(Context(), "memory", "main", EntryLookupInfo(CatalogType::SEQUENCE_ENTRY, name),
	                               OnEntryNotFound::RETURN_NULL);
	Context().transaction.Commit();
	EXPECT_TRUE(entry);
}

TEST_F(SchemaOperatorTest, DropTableAndIfExists) {
	EXPECT_SUCCESS(CreateTable("main", "t"));
	EXPECT_SUCCESS(Drop(CatalogType::TABLE_ENTRY, "main", "t"));
	EXPECT_FALSE(TableExists("main", "t"));
	EXPECT_QUERY_ERROR(Drop(CatalogType::TABLE_ENTRY, "main", "t"), ExceptionType::CATALOG, "does not exist");
	EXPECT_SUCCESS(Drop(CatalogType::TABLE_ENTRY, "main", "t", OnEntryNotFound::RETURN_NULL));
}

TEST_F(SchemaOperatorTest, DroppingTheCurrentSchemaReturnsToMain) {
	EXPECT_SUCCESS(CreateSchema("s"));
	auto &search_path = *ClientData::Get(Context()).catalog_search_path;
	Context().transaction.BeginTransaction();
	search_path.Set(CatalogSearchEntry("memory", "s"), CatalogSetPathType::SET_SCHEMA);
	Context().transaction.Commit();
	ASSERT_EQ(search_path.GetDefault().schema, "s");
	EXPECT_SUCCESS(Drop(CatalogType::SCHEMA_ENTRY, std::string(), "s"));
	EXPECT_FALSE(SchemaExists("s"));
	EXPECT_EQ(search_path.GetDefault().schema, "main");
}

TEST_F(SchemaOperatorTest, DroppingAnotherSchemaKeepsTheCurrentOne) {
	EXPECT_SUCCESS(CreateSchema("s"));
	EXPECT_SUCCESS(CreateSchema("other"));
	auto &search_path = *ClientData::Get(Context()).catalog_search_path;
	Context().transaction.BeginTransaction();
	search_path.Set(CatalogSearchEntry("memory", "s"), CatalogSetPathType::SET_SCHEMA);
	Context().transaction.Commit();
	EXPECT_SUCCESS(Drop(CatalogType::SCHEMA_ENTRY, std::string(), "other"));
	EXPECT_EQ(search_path.GetDefault().schema, "s");
}

TEST_F(SchemaOperatorTest, DeallocateOfUnknownNameSucceeds) {
	auto &prepared = ClientData::Get(Context()).prepared_statements;
	prepared["known"] = nullptr;
	EXPECT_SUCCESS(Drop(CatalogType::PREPARED_STATEMENT, std::string(), "never_prepared"));
	EXPECT_EQ(prepared.size(), 1u);
	EXPECT_SUCCESS(Drop(CatalogType::PREPARED_STATEMENT, std::string(), "KNOWN"));
	EXPECT_TRUE(prepared.empty());
}

} // namespace

} // namespace vellum
