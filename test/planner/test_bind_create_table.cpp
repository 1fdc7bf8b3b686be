#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_create_table.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class BindCreateTableTest : public EntryTest {
protected:
	BindCreateTableTest() : binder(Binder::CreateBinder(Context())) {}

	//! t(a INTEGER, b INTEGER, g GENERATED AS (a + b)) before binding.
	unique_ptr<CreateTableInfo> TableWithGenerated(const std::string &name = "t") {
		auto info = TableInfo(name);
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
		info->columns.AddColumn(GeneratedColumn("g", LogicalType::ANY, Operator("+", Column("a"), Column("b"))));
		return info;
	}
	unique_ptr<BoundCreateTableInfo> Bind(unique_ptr<CreateTableInfo> info) {
		return binder->BindCreateTableInfo(std::move(info), Schema());
	}
	std::string BindError(unique_ptr<CreateTableInfo> info) {
		auto fresh = Binder::CreateBinder(Context());
		return ErrorMessage([&]() { fresh->BindCreateTableInfo(std::move(info), Schema()); });
	}
	//! p(a INTEGER, b INTEGER, big BIGINT) with UNIQUE (a, b) and, when asked, PRIMARY KEY (big).
	void CreateReferenced(bool with_primary_key) {
		auto info = TableInfo("p");
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("big", LogicalType::BIGINT));
		info->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"a", "b"}, false));
		if (with_primary_key) {
			info->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(2), true));
		}
		CreateTable(std::move(info));
	}
	//! c(x INTEGER, y INTEGER) REFERENCES p with the given columns on both sides.
	unique_ptr<CreateTableInfo> Referencing(vector<std::string> fk_columns, vector<std::string> pk_columns,
	                                        const std::string &referenced = "p") {
		auto info = TableInfo("c");
		info->columns.AddColumn(ColumnDefinition("x", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("y", LogicalType::INTEGER));
		ForeignKeyInfo fk;
		fk.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
		fk.table = referenced;
		info->constraints.push_back(
		    make_uniq<ForeignKeyConstraint>(std::move(pk_columns), std::move(fk_columns), std::move(fk)));
		return info;
	}

	shared_ptr<Binder> binder;
};

} // namespace

TEST_F(BindCreateTableTest, GeneratedColumnsTakeTheTypeOfTheirExpression) {
	auto info = TableWithGenerated();
	// h depends on g, so g binds first and h sees its inferred type
	info->columns.AddColumn(GeneratedColumn("h", LogicalType::ANY, Operator("+", Column("g"), Column("a"))));
	auto bound = Bind(std::move(info));
	auto &columns = bound->Base().columns;
	EXPECT_EQ(columns.GetColumn(LogicalIndex(2)).Type(), LogicalType::INTEGER);
	EXPECT_EQ(columns.GetColumn(LogicalIndex(3)).Type(), LogicalType::INTEGER);
	EXPECT_EQ(columns.GetColumn(LogicalIndex(2)).GeneratedExpression().GetExpressionClass(), ExpressionClass::CAST);
	EXPECT_FALSE(binder->GetStatementProperties().allow_stream_result);

	auto only_generated = TableInfo("t");
	only_generated->columns.AddColumn(GeneratedColumn("g", LogicalType::INTEGER, Constant(Value::INTEGER(1))));
	EXPECT_EQ(BindError(std::move(only_generated)),
	          "Creating a table without physical (non-generated) columns is not supported");
}

TEST_F(BindCreateTableTest, ConstraintsOnGeneratedColumnsAreRefused) {
	auto not_null = TableWithGenerated();
	not_null->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(2)));
	EXPECT_EQ(BindError(std::move(not_null)), "Constraints on generated columns are not supported yet");
	auto check = TableWithGenerated();
	check->constraints.push_back(make_uniq<CheckConstraint>(Operator(">", Column("g"), Constant(Value::INTEGER(0)))));
	EXPECT_EQ(BindError(std::move(check)), "Constraints on generated columns are not supported yet");
	auto unique = TableWithGenerated();
	unique->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"a", "g"}, false));
	EXPECT_EQ(BindError(std::move(unique)), "Constraints on generated columns are not supported yet");
	// another spelling passes the first check and meets the constraint binding's own
	auto other_case = TableWithGenerated();
	other_case->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"G"}, true));
	EXPECT_EQ(BindError(std::move(other_case)), "cannot create a PRIMARY KEY on a generated column: g");
}

TEST_F(BindCreateTableTest, KeyConstraintsBindToPhysicalColumns) {
	auto info = TableWithGenerated();
	info->columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
	// PRIMARY KEY (c, a) with a written NOT NULL: only c gets one added
	info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
	info->constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"c", "a"}, true));
	auto bound = Bind(std::move(info));
	auto &constraints = bound->Base().constraints;
	ASSERT_EQ(constraints.size(), 3u);
	EXPECT_EQ(constraints[2]->Cast<NotNullConstraint>().index, LogicalIndex(3));

	auto bound_constraints = binder->BindConstraints(constraints, "t", bound->Base().columns);
	auto &key = bound_constraints[1]->Cast<BoundUniqueConstraint>();
	EXPECT_EQ(key.keys, (vector<PhysicalIndex> {PhysicalIndex(2), PhysicalIndex(0)})) << "c is stored third";
	EXPECT_TRUE(key.is_primary_key);
	EXPECT_EQ(bound_constraints[2]->Cast<BoundNotNullConstraint>().index, PhysicalIndex(2));

	vector<std::pair<std::function<void(CreateTableInfo &)>, std::string>> refusals;
	refusals.emplace_back(
	    [](CreateTableInfo &t) {
		    t.constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
		    t.constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"b"}, true));
	    },
	    "table \"t\" has more than one primary key");
	refusals.emplace_back(
	    [](CreateTableInfo &t) {
		    t.constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"a", "A"}, false));
	    },
	    "column \"A\" appears twice in primary key constraint");
	refusals.emplace_back(
	    [](CreateTableInfo &t) {
		    t.constraints.push_back(make_uniq<UniqueConstraint>(vector<std::string> {"zz"}, false));
	    },
	    "table \"t\" does not have a column named \"zz\"");
	for (auto &refusal : refusals) {
		auto table = TableWithGenerated();
		refusal.first(*table);
		EXPECT_EQ(BindError(std::move(table)), refusal.second);
	}
}

TEST_F(BindCreateTableTest, ChecksReadStoredColumnsThroughGeneratedOnes) {
	auto info = TableWithGenerated();
	info->columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
	auto bound = Bind(std::move(info));
	auto &columns = bound->Base().columns;

	CheckConstraint on_c(Operator(">", Column("c"), Constant(Value::INTEGER(0))));
	auto bound_check = binder->BindConstraint(on_c, "t", columns);
	auto &check = bound_check->Cast<BoundCheckConstraint>();
	EXPECT_EQ(check.bound_columns, physical_index_set_t {PhysicalIndex(2)});
	EXPECT_EQ(check.expression->return_type, LogicalType::INTEGER) << "a CHECK is cast to INTEGER";

	CheckConstraint on_g(Operator(">", Column("g"), Constant(Value::INTEGER(0))));
	auto through_generated = binder->BindConstraint(on_g, "t", columns);
	EXPECT_EQ(through_generated->Cast<BoundCheckConstraint>().bound_columns,
	          (physical_index_set_t {PhysicalIndex(0), PhysicalIndex(1)}));

	CheckConstraint missing(Operator(">", Column("zz"), Constant(Value::INTEGER(0))));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { binder->BindConstraint(missing, "t", columns); }),
	          "Table does not contain column zz referenced in check constraint!");

	// a copy owns its own expression
	auto copy = bound_check->Copy();
	copy->Cast<BoundCheckConstraint>().expression->alias = "changed";
	EXPECT_TRUE(check.expression->alias.empty());
	EXPECT_EQ(copy->Cast<BoundCheckConstraint>().bound_columns, check.bound_columns);
}

TEST_F(BindCreateTableTest, ForeignKeysResolveAgainstTheReferencedKeys) {
	CreateReferenced(false);
	EXPECT_EQ(BindError(Referencing({"x"}, {})),
	          "Failed to create foreign key: there is no primary key for referenced table \"p\"");
	EXPECT_EQ(BindError(Referencing({"x", "y"}, {"b", "a"})),
	          "Failed to create foreign key: referenced table \"p\" does not have a primary key or unique constraint on "
	          "the columns b,a");
	EXPECT_EQ(BindError(Referencing({"x", "y"}, {"a", "zz"})),
	          "Failed to create foreign key: referenced table \"p\" does not have a column named \"zz\"");
	EXPECT_EQ(BindError(Referencing({"zz"}, {"a"})), "column \"zz\" named in key does not exist");

	// the columns of a unique key match in any letter case, in their order
	auto bound = Bind(Referencing({"x", "y"}, {"A", "B"}));
	auto &foreign_key = bound->Base().constraints[0]->Cast<ForeignKeyConstraint>();
	EXPECT_EQ(foreign_key.info.pk_keys, (vector<PhysicalIndex> {PhysicalIndex(0), PhysicalIndex(1)}));
	EXPECT_EQ(foreign_key.info.fk_keys, (vector<PhysicalIndex> {PhysicalIndex(0), PhysicalIndex(1)}));
	EXPECT_TRUE(bound->dependencies.Contains(*Lookup(CatalogType::TABLE_ENTRY, "p")));
}

TEST_F(BindCreateTableTest, ForeignKeysNeedEqualTypesATableAndAKey) {
	CreateReferenced(true);
	EXPECT_EQ(BindError(Referencing({"x"}, {})),
	          "Failed to create foreign key: incompatible types between column \"big\" (\"BIGINT\") and column \"x\" "
	          "(\"INTEGER\")");
	EXPECT_EQ(BindError(Referencing({"x", "y"}, {})),
	          "Failed to create foreign key: number of referencing (x,y) and referenced columns (big) differ");
	EXPECT_EQ(BindError(Referencing({"x"}, {"a"}, "nope")), "Table with name nope does not exist!");

	CreateViewInfo view(Schema(), "v");
	view.query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1"));
	view.names = {"a"};
	view.types = {LogicalType::INTEGER};
	Schema().CreateView(Transaction(), view);
	EXPECT_EQ(BindError(Referencing({"x"}, {"a"}, "v")), "cannot reference a VIEW with a FOREIGN KEY");

	// a table referencing itself resolves against its own primary key
	auto tree = TableInfo("tree");
	tree->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
	tree->columns.AddColumn(ColumnDefinition("parent", LogicalType::INTEGER));
	tree->constraints.push_back(make_uniq<UniqueConstraint>(LogicalIndex(0), true));
	ForeignKeyInfo fk;
	fk.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	fk.table = "TREE";
	tree->constraints.push_back(
	    make_uniq<ForeignKeyConstraint>(vector<std::string> {}, vector<std::string> {"parent"}, std::move(fk)));
	auto bound = Bind(std::move(tree));
	auto &self = bound->Base().constraints[1]->Cast<ForeignKeyConstraint>();
	EXPECT_EQ(self.info.fk_type, ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE);
	EXPECT_EQ(self.pk_columns, vector<std::string> {"id"});
	EXPECT_EQ(self.info.pk_keys, vector<PhysicalIndex> {PhysicalIndex(0)});
}

TEST_F(BindCreateTableTest, CompressionChoicesAreChecked) {
	auto deprecated = TableInfo("t");
	ColumnDefinition a("a", LogicalType::DOUBLE);
	a.SetCompressionType(CompressionType::COMPRESSION_PATAS);
	deprecated->columns.AddColumn(std::move(a));
	EXPECT_EQ(BindError(std::move(deprecated)),
	          "Can't compress using user-provided compression type 'Patas', that type is deprecated and only has "
	          "decompress support");
	// choosing a method per column arrives with the column storage
	auto chosen = TableInfo("t");
	ColumnDefinition b("b", LogicalType::INTEGER);
	b.SetCompressionType(CompressionType::COMPRESSION_RLE);
	chosen->columns.AddColumn(std::move(b));
	EXPECT_EQ(BindError(std::move(chosen)),
	          "Choosing the compression method \"RLE\" for column \"b\" is not implemented yet");
}

TEST_F(BindCreateTableTest, DefaultsBindToTheColumnTypeAndNeverHoldParameters) {
	auto info = TableWithGenerated();
	ColumnDefinition c("c", LogicalType::BIGINT);
	c.SetDefaultValue(Constant(Value::INTEGER(42)));
	info->columns.AddColumn(std::move(c));
	vector<unique_ptr<Expression>> defaults;
	binder->BindCreateTableInfo(std::move(info), Schema(), defaults);
	ASSERT_EQ(defaults.size(), 3u) << "one per stored column";
	EXPECT_EQ(defaults[0]->GetExpressionClass(), ExpressionClass::BOUND_CONSTANT);
	EXPECT_EQ(defaults[0]->return_type, LogicalType::INTEGER);
	EXPECT_EQ(defaults[2]->return_type, LogicalType::BIGINT);

	auto with_parameter = TableInfo("p");
	ColumnDefinition d("d", LogicalType::INTEGER);
	auto parameter = make_uniq<ParameterExpression>();
	parameter->identifier = "1";
	d.SetDefaultValue(std::move(parameter));
	with_parameter->columns.AddColumn(std::move(d));
	EXPECT_EQ(BindError(std::move(with_parameter)), "DEFAULT values cannot contain parameters");
}

TEST_F(BindCreateTableTest, ColumnTypesResolveAndBecomeDependencies) {
	CreateTypeInfo type_info("money", LogicalType::DECIMAL(18, 2));
	Schema().CreateType(Transaction(), type_info);
	auto info = TableInfo("t");
	info->columns.AddColumn(ColumnDefinition("m", LogicalType::USER("money")));
	auto bound = Bind(std::move(info));
	EXPECT_EQ(bound->Base().columns.GetColumn(LogicalIndex(0)).Type(), LogicalType::DECIMAL(18, 2));
	EXPECT_TRUE(bound->dependencies.Contains(*Lookup(CatalogType::TYPE_ENTRY, "money")));
}

TEST_F(BindCreateTableTest, CreateTableBindsToTheCreateTableOperator) {
	CreateStatement statement;
	auto info = TableWithGenerated();
	info->schema = std::string();
	info->catalog = std::string();
	statement.info = std::move(info);
	auto result = binder->Bind(static_cast<SQLStatement &>(statement));
	auto &create = result.plan->Cast<LogicalCreateTable>();
	EXPECT_EQ(&create.schema, &Schema());
	EXPECT_TRUE(create.children.empty());
	EXPECT_EQ(create.info->Base().schema, "main");
	auto &properties = binder->GetStatementProperties();
	EXPECT_EQ(properties.return_type, StatementReturnType::NOTHING);
	EXPECT_EQ(properties.modified_databases.count("memdb"), 1u);
}

TEST_F(BindCreateTableTest, CreateTableAsTakesTheColumnsOfItsQuery) {
	auto as_query = [&](vector<std::string> names) {
		auto info = TableInfo("q");
		for (auto &name : names) {
			info->columns.AddColumn(ColumnDefinition(name, LogicalType::ANY));
		}
		Parser parser;
		parser.ParseQuery("SELECT 1 AS x, 'a' AS y");
		info->query = unique_ptr_cast<SelectStatement, SQLStatement>(std::move(parser.statements[0]));
		return info;
	};
	auto bound = Bind(as_query({}));
	auto &columns = bound->Base().columns;
	EXPECT_EQ(columns.GetColumnNames(), (vector<std::string> {"x", "y"}));
	EXPECT_EQ(columns.GetColumn(LogicalIndex(1)).Type(), LogicalType::VARCHAR);
	ASSERT_NE(bound->query, nullptr);
	EXPECT_EQ(bound->Base().query, nullptr) << "the query moved into the plan";

	// names written in the statement rename the first columns; their types come from the query
	binder = Binder::CreateBinder(Context());
	auto renamed = Bind(as_query({"first"}));
	EXPECT_EQ(renamed->Base().columns.GetColumnNames(), (vector<std::string> {"first", "y"}));
	EXPECT_EQ(renamed->Base().columns.GetColumn(LogicalIndex(0)).Type(), LogicalType::INTEGER);
	EXPECT_EQ(BindError(as_query({"a", "b", "c"})), "Target table has more colum names than query result.");
	EXPECT_EQ(BindError(as_query({"y"})), "Column with name y already exists!");

	// as a statement, the query's plan is the operator's only child
	binder = Binder::CreateBinder(Context());
	CreateStatement statement;
	statement.info = as_query({});
	auto result = binder->Bind(static_cast<SQLStatement &>(statement));
	auto &create = result.plan->Cast<LogicalCreateTable>();
	ASSERT_EQ(create.children.size(), 1u);
	EXPECT_EQ(create.children[0]->type, LogicalOperatorType::LOGICAL_PROJECTION);
	EXPECT_EQ(binder->GetStatementProperties().return_type, StatementReturnType::NOTHING);
	EXPECT_FALSE(binder->GetStatementProperties().allow_stream_result);
}

TEST(ColumnListDuplicates, AreRenamedWhenAllowed) {
	ColumnList columns(true);
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	columns.AddColumn(ColumnDefinition("A", LogicalType::INTEGER));
	EXPECT_EQ(columns.GetColumnNames(), (vector<std::string> {"a", "a_1", "A_2"}));
	ColumnList strict;
	strict.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { strict.AddColumn(ColumnDefinition("a", LogicalType::INTEGER)); }),
	          "Column with name a already exists!");
}

} // namespace vellum
