#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/external_dependencies.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

unique_ptr<ParsedExpression> Column(const std::string &name) {
	return make_uniq<ColumnRefExpression>(name);
}

unique_ptr<BaseTableRef> Table(const std::string &name, const std::string &schema = std::string(),
                               const std::string &catalog = std::string()) {
	auto result = make_uniq<BaseTableRef>();
	result->table_name = name;
	result->schema_name = schema;
	result->catalog_name = catalog;
	return result;
}

unique_ptr<SelectStatement> SelectOne() {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<ConstantExpression>(Value::INTEGER(1)));
	return make_uniq<SelectStatement>(std::move(node));
}

unique_ptr<JoinRef> Join(JoinRefType ref_type, unique_ptr<TableRef> left, unique_ptr<TableRef> right,
                         unique_ptr<ParsedExpression> condition = nullptr, JoinType join_type = JoinType::INNER) {
	auto result = make_uniq<JoinRef>(ref_type);
	result->left = std::move(left);
	result->right = std::move(right);
	result->condition = std::move(condition);
	result->join_type = join_type;
	return result;
}

unique_ptr<ParsedExpression> Equal(const std::string &left, const std::string &right) {
	return make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL, Column(left), Column(right));
}

unique_ptr<TableFunctionRef> Range(int32_t count) {
	vector<unique_ptr<ParsedExpression>> arguments;
	arguments.push_back(make_uniq<ConstantExpression>(Value::INTEGER(count)));
	auto result = make_uniq<TableFunctionRef>();
	result->function = make_uniq<FunctionExpression>("range", std::move(arguments));
	return result;
}

unique_ptr<SampleOptions> Sample(double size, bool percentage, SampleMethod method, int64_t seed = -1) {
	auto result = make_uniq<SampleOptions>(seed);
	result->sample_size = Value::DOUBLE(size);
	result->is_percentage = percentage;
	result->method = method;
	return result;
}

TEST(TableRef, EveryKindPrintsItsSQL) {
	struct Case {
		unique_ptr<TableRef> reference;
		const char *text;
	};
	vector<Case> cases;
	cases.push_back({Table("orders"), "orders"});
	cases.push_back({Table("Orders", "s"), "s.Orders"});
	cases.push_back({Table("t", "", "db"), "db.t"});
	cases.push_back({Table("t", "main", "db"), "db.main.t"});
	cases.push_back({Table("my table", "select", "1db"), "\"1db\".\"select\".\"my table\""});
	cases.push_back({Table("say \"hi\""), "\"say \"\"hi\"\"\""});
	{
		auto table = Table("orders");
		table->alias = "o";
		table->column_name_alias = {"a", "b"};
		table->at_clause = make_uniq<AtClause>("VERSION", make_uniq<ConstantExpression>(Value::INTEGER(3)));
		cases.push_back({std::move(table), "orders AS o(a, b) AT (VERSION => 3)"});
	}
	{
		auto table = Table("t");
		table->alias = "from";
		table->sample = Sample(10, true, SampleMethod::BERNOULLI_SAMPLE, 42);
		cases.push_back({std::move(table), "t AS \"from\" TABLESAMPLE Bernoulli(10.0 PERCENT)REPEATABLE (42)"});
	}
	{
		auto table = Table("t");
		auto sample = make_uniq<SampleOptions>();
		sample->sample_size = Value::BIGINT(5);
		sample->method = SampleMethod::RESERVOIR_SAMPLE;
		table->sample = std::move(sample);
		cases.push_back({std::move(table), "t TABLESAMPLE Reservoir(5 ROWS)"});
	}
	cases.push_back(
	    {Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "y")), "a INNER JOIN b ON ((x = y))"});
	cases.push_back({Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "y"), JoinType::LEFT),
	                 "a LEFT JOIN b ON ((x = y))"});
	cases.push_back(
	    {Join(JoinRefType::NATURAL, Table("a"), Table("b"), nullptr, JoinType::FULL), "a NATURAL FULL JOIN b"});
	cases.push_back({Join(JoinRefType::CROSS, Table("a"), Table("b")), "a CROSS JOIN b"});
	cases.push_back({Join(JoinRefType::POSITIONAL, Table("a"), Table("b")), "a POSITIONAL JOIN b"});
	cases.push_back({Join(JoinRefType::ASOF, Table("a"), Table("b"), Equal("x", "y"), JoinType::LEFT),
	                 "a ASOF LEFT JOIN b ON ((x = y))"});
	cases.push_back({Join(JoinRefType::DEPENDENT, Table("a"), Table("b")), "a DEPENDENT JOIN b"});
	{
		auto implicit = Join(JoinRefType::CROSS, Table("a"), Table("b"));
		implicit->is_implicit = true;
		cases.push_back({std::move(implicit), "a , b"});
	}
	{
		auto using_join = Join(JoinRefType::REGULAR, Table("a"), Table("b"));
		using_join->using_columns = {"id", "Group"};
		cases.push_back({std::move(using_join), "a INNER JOIN b USING (id, \"Group\")"});
	}
	{
		// The condition wins over USING; the join's alias is not printed.
		auto both = Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "y"));
		both->using_columns = {"id"};
		both->alias = "j";
		cases.push_back({std::move(both), "a INNER JOIN b ON ((x = y))"});
	}
	{
		auto nested = Join(JoinRefType::REGULAR, Join(JoinRefType::CROSS, Table("a"), Table("b")), Table("c"),
		                   Equal("x", "y"), JoinType::RIGHT);
		cases.push_back({std::move(nested), "a CROSS JOIN b RIGHT JOIN c ON ((x = y))"});
	}
	{
		// Printed bare, a join on the right would be read back as one on the left.
		auto right_nested = Join(JoinRefType::CROSS, Table("a"),
		                         Join(JoinRefType::REGULAR, Table("b"), Table("c"), Equal("x", "y"), JoinType::LEFT));
		cases.push_back({std::move(right_nested), "a CROSS JOIN (b LEFT JOIN c ON ((x = y)))"});
	}
	cases.push_back({make_uniq<SubqueryRef>(SelectOne(), "s"), "(SELECT 1) AS s"});
	{
		// Column aliases without an alias follow the parenthesis directly.
		auto subquery = make_uniq<SubqueryRef>(SelectOne());
		subquery->column_name_alias = {"a", "b"};
		cases.push_back({std::move(subquery), "(SELECT 1)(a, b)"});
	}
	cases.push_back({Range(3), "\"range\"(3)"});
	{
		auto range = Range(3);
		range->with_ordinality = OrdinalityType::WITH_ORDINALITY;
		range->alias = "r";
		range->column_name_alias = {"i", "n"};
		cases.push_back({std::move(range), "\"range\"(3) WITH ORDINALITY AS r(i, n)"});
	}
	cases.push_back({make_uniq<EmptyTableRef>(), ""});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(test_case.reference->ToString(), test_case.text);
		auto copy = test_case.reference->Copy();
		EXPECT_EQ(copy->type, test_case.reference->type);
		EXPECT_TRUE(copy->Equals(*test_case.reference));
		EXPECT_TRUE(test_case.reference->Equals(*copy));
	}
}

TEST(TableRef, BaseTableEqualityIsExact) {
	auto table = Table("t", "s");
	table->column_name_alias = {"a"};
	table->query_location = optional_idx(7);

	auto located_elsewhere = table->Copy();
	located_elsewhere->query_location = optional_idx(1);
	EXPECT_TRUE(table->Equals(*located_elsewhere));

	auto upper = Table("T", "s");
	upper->column_name_alias = {"a"};
	EXPECT_FALSE(table->Equals(*upper));

	auto other_schema = Table("t");
	other_schema->column_name_alias = {"a"};
	EXPECT_FALSE(table->Equals(*other_schema));

	auto other_aliases = Table("t", "s");
	other_aliases->column_name_alias = {"A"};
	EXPECT_FALSE(table->Equals(*other_aliases));

	auto aliased = table->Copy();
	aliased->alias = "x";
	EXPECT_FALSE(table->Equals(*aliased));
	auto upper_alias = table->Copy();
	upper_alias->alias = "X";
	EXPECT_FALSE(aliased->Equals(*upper_alias));

	auto at_version = table->Copy();
	at_version->Cast<BaseTableRef>().at_clause =
	    make_uniq<AtClause>("VERSION", make_uniq<ConstantExpression>(Value::INTEGER(1)));
	EXPECT_FALSE(table->Equals(*at_version));
	EXPECT_FALSE(at_version->Equals(*table));
	auto at_timestamp = at_version->Copy();
	at_timestamp->Cast<BaseTableRef>().at_clause->unit = "TIMESTAMP";
	EXPECT_FALSE(at_version->Equals(*at_timestamp));
	EXPECT_TRUE(at_version->Copy()->Equals(*at_version));

	// Samples compare by their own rule: without seeds, any two are equal.
	auto tenth = table->Copy();
	tenth->sample = Sample(10, true, SampleMethod::SYSTEM_SAMPLE);
	auto rows = table->Copy();
	rows->sample = Sample(20, false, SampleMethod::RESERVOIR_SAMPLE);
	EXPECT_TRUE(tenth->Equals(*rows));
	EXPECT_FALSE(tenth->Equals(*table));
	auto seeded = table->Copy();
	seeded->sample = Sample(10, true, SampleMethod::SYSTEM_SAMPLE, 1);
	EXPECT_FALSE(seeded->Equals(*tenth));

	EXPECT_FALSE(table->Equals(*make_uniq<EmptyTableRef>()));
}

TEST(TableRef, CopiesCarryWhatTheirKindKeeps) {
	auto dependency = make_shared_ptr<ExternalDependency>();

	auto table = Table("t");
	table->alias = "x";
	table->query_location = optional_idx(4);
	table->sample = Sample(10, true, SampleMethod::SYSTEM_SAMPLE, 3);
	table->external_dependency = dependency;
	table->column_name_alias = {"a"};
	auto table_copy = table->Copy();
	EXPECT_EQ(table_copy->alias, "x");
	EXPECT_EQ(table_copy->query_location, optional_idx(4));
	ASSERT_TRUE(table_copy->sample);
	EXPECT_NE(table_copy->sample.get(), table->sample.get());
	EXPECT_EQ(table_copy->sample->GetSeed(), 3);
	EXPECT_EQ(table_copy->external_dependency.get(), dependency.get());
	EXPECT_EQ(table_copy->column_name_alias, vector<std::string>{"a"});
	EXPECT_EQ(table_copy->ToString(), table->ToString());

	// A join keeps only its alias of the base fields, but all of its own.
	auto join = Join(JoinRefType::CROSS, Table("a"), Table("b"));
	join->alias = "j";
	join->sample = Sample(1, true, SampleMethod::SYSTEM_SAMPLE);
	join->query_location = optional_idx(2);
	join->external_dependency = dependency;
	join->is_implicit = true;
	join->delim_flipped = true;
	join->duplicate_eliminated_columns.push_back(Column("d"));
	EXPECT_EQ(join->ToString(), "a , b");
	auto join_copy_ref = join->Copy();
	auto &join_copy = join_copy_ref->Cast<JoinRef>();
	EXPECT_EQ(join_copy.alias, "j");
	EXPECT_FALSE(join_copy.sample);
	EXPECT_FALSE(join_copy.query_location.IsValid());
	EXPECT_FALSE(join_copy.external_dependency);
	EXPECT_EQ(join_copy.ref_type, JoinRefType::CROSS);
	EXPECT_TRUE(join_copy.is_implicit);
	EXPECT_TRUE(join_copy.delim_flipped);
	ASSERT_EQ(join_copy.duplicate_eliminated_columns.size(), 1u);
	EXPECT_EQ(join_copy.duplicate_eliminated_columns[0]->ToString(), "d");
	EXPECT_NE(join_copy.left.get(), join->left.get());
	// Having lost the sample, the copy no longer equals its source.
	EXPECT_FALSE(join_copy.Equals(*join));
	join->sample.reset();
	EXPECT_TRUE(join_copy.Equals(*join));

	// The empty reference copies nothing of the base.
	EmptyTableRef empty;
	empty.alias = "e";
	empty.query_location = optional_idx(1);
	auto empty_copy = empty.Copy();
	EXPECT_EQ(empty_copy->alias, "");
	EXPECT_FALSE(empty_copy->query_location.IsValid());
	EXPECT_EQ(empty.ToString(), "");

	auto subquery = make_uniq<SubqueryRef>(SelectOne(), "s");
	subquery->column_name_alias = {"a"};
	subquery->external_dependency = dependency;
	auto subquery_copy_ref = subquery->Copy();
	auto &subquery_copy = subquery_copy_ref->Cast<SubqueryRef>();
	EXPECT_EQ(subquery_copy.alias, "s");
	EXPECT_EQ(subquery_copy.column_name_alias, vector<std::string>{"a"});
	EXPECT_NE(subquery_copy.subquery.get(), subquery->subquery.get());
	EXPECT_EQ(subquery_copy.external_dependency.get(), dependency.get());

	auto range = Range(2);
	range->with_ordinality = OrdinalityType::WITH_ORDINALITY;
	range->column_name_alias = {"i"};
	auto range_copy_ref = range->Copy();
	auto &range_copy = range_copy_ref->Cast<TableFunctionRef>();
	EXPECT_EQ(range_copy.with_ordinality, OrdinalityType::WITH_ORDINALITY);
	EXPECT_EQ(range_copy.column_name_alias, vector<std::string>{"i"});
	EXPECT_EQ(range_copy.ToString(), "\"range\"(2) WITH ORDINALITY(i)");
}

TEST(TableRef, JoinsCompareSidesConditionsAndTypeOnly) {
	auto base = Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "y"));

	// How the join was written and the planning fields do not count.
	auto natural = Join(JoinRefType::NATURAL, Table("a"), Table("b"), Equal("x", "y"));
	natural->delim_flipped = true;
	natural->is_implicit = true;
	natural->duplicate_eliminated_columns.push_back(Column("d"));
	EXPECT_TRUE(base->Equals(*natural));

	EXPECT_FALSE(base->Equals(*Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "z"))));
	EXPECT_FALSE(base->Equals(*Join(JoinRefType::REGULAR, Table("a"), Table("b"))));
	EXPECT_FALSE(Join(JoinRefType::REGULAR, Table("a"), Table("b"))->Equals(*base));
	EXPECT_FALSE(base->Equals(*Join(JoinRefType::REGULAR, Table("b"), Table("a"), Equal("x", "y"))));
	EXPECT_FALSE(base->Equals(*Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "y"), JoinType::LEFT)));
	auto using_join = Join(JoinRefType::REGULAR, Table("a"), Table("b"), Equal("x", "y"));
	using_join->using_columns = {"x"};
	EXPECT_FALSE(base->Equals(*using_join));
}

TEST(TableRef, SubqueriesAndFunctionsCompareTheirContent) {
	auto subquery = make_uniq<SubqueryRef>(SelectOne(), "s");
	auto same = make_uniq<SubqueryRef>(SelectOne(), "s");
	same->column_name_alias = {"renamed"};
	EXPECT_TRUE(subquery->Equals(*same));
	auto other_alias = make_uniq<SubqueryRef>(SelectOne(), "t");
	EXPECT_FALSE(subquery->Equals(*other_alias));
	auto two = make_uniq<SelectNode>();
	two->select_list.push_back(make_uniq<ConstantExpression>(Value::INTEGER(2)));
	auto other_query = make_uniq<SubqueryRef>(make_uniq<SelectStatement>(std::move(two)), "s");
	EXPECT_FALSE(subquery->Equals(*other_query));

	auto range = Range(3);
	auto ordinal = Range(3);
	ordinal->with_ordinality = OrdinalityType::WITH_ORDINALITY;
	ordinal->column_name_alias = {"i"};
	EXPECT_TRUE(range->Equals(*ordinal));
	EXPECT_FALSE(range->Equals(*Range(4)));

	EXPECT_TRUE(TableRef::Equals(unique_ptr<TableRef>(), unique_ptr<TableRef>()));
	unique_ptr<TableRef> present = Range(3);
	EXPECT_FALSE(TableRef::Equals(present, unique_ptr<TableRef>()));
	EXPECT_FALSE(TableRef::Equals(unique_ptr<TableRef>(), present));
	unique_ptr<TableRef> equal_range = Range(3);
	EXPECT_TRUE(TableRef::Equals(present, equal_range));
}

TEST(TableRef, AtClausesCompareByUnitAndValue) {
	AtClause version("VERSION", make_uniq<ConstantExpression>(Value::INTEGER(3)));
	AtClause same("VERSION", make_uniq<ConstantExpression>(Value::INTEGER(3)));
	AtClause lower("version", make_uniq<ConstantExpression>(Value::INTEGER(3)));
	EXPECT_EQ(version.ToString(), "AT (VERSION => 3)");
	EXPECT_TRUE(version.Equals(same));
	EXPECT_FALSE(version.Equals(lower));
	EXPECT_TRUE(AtClause::Equals(nullptr, nullptr));
	EXPECT_FALSE(AtClause::Equals(&version, nullptr));
	EXPECT_FALSE(AtClause::Equals(nullptr, &version));
	EXPECT_TRUE(AtClause::Equals(&version, &same));
	auto copy = version.Copy();
	EXPECT_TRUE(copy->Equals(version));
	EXPECT_NE(copy->expr.get(), version.expr.get());
}

TEST(TableRef, BrokenReferencesRaiseInternalErrors) {
	const std::string null_message = "Attempted to dereference unique_ptr that is NULL!";
	JoinRef join(JoinRefType::REGULAR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { join.ToString(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { join.Copy(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { join.Equals(join); }), null_message);
	SubqueryRef subquery;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { subquery.ToString(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { subquery.Copy(); }), null_message);
	TableFunctionRef function;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { function.ToString(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { function.Copy(); }), null_message);
	AtClause clause("VERSION", nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { clause.ToString(); }), null_message);

	auto table = Table("t");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { table->Cast<JoinRef>(); }),
	          "Failed to cast constraint to type - constraint type mismatch");
	EXPECT_EQ(&table->Cast<BaseTableRef>(), table.get());
}

} // namespace
} // namespace vellum
