#pragma once

#include "catalog_test_helpers.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/transaction/meta_transaction.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

//! A query node that prints a fixed text, standing in for a parsed SELECT.
class FixedTextQueryNode : public QueryNode {
public:
	explicit FixedTextQueryNode(std::string text) : QueryNode(QueryNodeType::SELECT_NODE), text(std::move(text)) {}

	std::string text;
	vector<unique_ptr<ParsedExpression>> select_list;

	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override { return select_list; }
	std::string ToString() const override { return text; }
	unique_ptr<QueryNode> Copy() const override { return make_uniq<FixedTextQueryNode>(text); }
};

inline unique_ptr<ParsedExpression> Column(const std::string &name) {
	return make_uniq<ColumnRefExpression>(name);
}

inline unique_ptr<ParsedExpression> Constant(Value value) {
	return make_uniq<ConstantExpression>(std::move(value));
}

//! left op right, printed as (left op right): a comparison for the comparison operators, as the
//! parser builds them, otherwise a call of the operator function.
inline unique_ptr<ParsedExpression> Operator(const std::string &op, unique_ptr<ParsedExpression> left,
                                             unique_ptr<ParsedExpression> right) {
	static const std::pair<const char *, ExpressionType> COMPARISONS[] = {
	    {"=", ExpressionType::COMPARE_EQUAL},          {"!=", ExpressionType::COMPARE_NOTEQUAL},
	    {"<", ExpressionType::COMPARE_LESSTHAN},       {">", ExpressionType::COMPARE_GREATERTHAN},
	    {"<=", ExpressionType::COMPARE_LESSTHANOREQUALTO}, {">=", ExpressionType::COMPARE_GREATERTHANOREQUALTO}};
	for (auto &comparison : COMPARISONS) {
		if (op == comparison.first) {
			return make_uniq<ComparisonExpression>(comparison.second, std::move(left), std::move(right));
		}
	}
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(std::move(left));
	children.push_back(std::move(right));
	return make_uniq<FunctionExpression>(op, std::move(children), false, true);
}

inline ColumnDefinition GeneratedColumn(const std::string &name, LogicalType type,
                                        unique_ptr<ParsedExpression> expression) {
	ColumnDefinition column(name, std::move(type));
	column.SetGeneratedExpression(std::move(expression));
	return column;
}

//! A database with one in-memory database and one connection in a running
//! transaction that may write to it: the frame in which entries are created.
class EntryTest : public ::testing::Test {
protected:
	//! Entries go into the named catalog: the attached "memdb" by default,
	//! "system" for internal entries, "temp" for temporary ones.
	explicit EntryTest(const std::string &catalog_name = "memdb")
	    : connection(database), catalog(OpenCatalog(catalog_name)) {
		connection.Begin();
		MarkModified();
	}

	~EntryTest() override {
		if (connection.context.transaction.HasActiveTransaction()) {
			connection.Rollback();
		}
	}

	Catalog &OpenCatalog(const std::string &name) {
		auto result = Catalog::GetCatalogEntry(connection.context, name);
		if (!result) {
			throw InternalException("the test database has no catalog \"%s\"", name);
		}
		return *result;
	}
	//! The main schema of another catalog and a transaction in it.
	VellSchemaEntry &OtherSchema(const std::string &catalog_name) {
		return OpenCatalog(catalog_name).GetSchema(Context(), "main").Cast<VellSchemaEntry>();
	}
	CatalogTransaction OtherTransaction(const std::string &catalog_name) {
		return OpenCatalog(catalog_name).GetCatalogTransaction(Context());
	}

	ClientContext &Context() { return connection.context; }
	CatalogTransaction Transaction() { return catalog.GetCatalogTransaction(Context()); }
	VellSchemaEntry &Schema(const std::string &name = "main") {
		return catalog.GetSchema(Context(), name).Cast<VellSchemaEntry>();
	}
	//! Commits and starts the next transaction.
	void CommitAndBegin() {
		connection.Commit();
		connection.Begin();
		MarkModified();
	}
	void MarkModified() { MetaTransaction::Get(Context()).ModifyDatabase(catalog.GetAttached()); }

	//! A table definition for the main schema of the test database.
	unique_ptr<CreateTableInfo> TableInfo(const std::string &name) {
		return make_uniq<CreateTableInfo>(Schema(), name);
	}
	//! Binds and creates the table in the main schema.
	optional_ptr<CatalogEntry> CreateTable(unique_ptr<CreateTableInfo> info) {
		auto binder = Binder::CreateBinder(Context());
		auto bound = binder->BindCreateTableInfo(std::move(info), Schema());
		return Schema().CreateTable(Transaction(), *bound);
	}
	optional_ptr<CatalogEntry> Lookup(CatalogType type, const std::string &name, const std::string &schema = "main") {
		return Schema(schema).GetEntry(Transaction(), type, name);
	}

	TestDatabase database;
	TestConnection connection;
	Catalog &catalog;
};

} // namespace vellum
