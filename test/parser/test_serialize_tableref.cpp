#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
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
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

unique_ptr<ParsedExpression> Column(const std::string &name) {
	return make_uniq<ColumnRefExpression>(name);
}

unique_ptr<BaseTableRef> Table(const std::string &name) {
	auto result = make_uniq<BaseTableRef>();
	result->table_name = name;
	return result;
}

unique_ptr<SelectStatement> SelectOne() {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<ConstantExpression>(Value::INTEGER(1)));
	return make_uniq<SelectStatement>(std::move(node));
}

//! One reference of every kind this tree reads, with every field set.
vector<unique_ptr<TableRef>> EveryKind() {
	vector<unique_ptr<TableRef>> result;
	auto table = Table("t");
	table->catalog_name = "c";
	table->schema_name = "s";
	table->alias = "x";
	table->column_name_alias = {"a", "b"};
	table->at_clause = make_uniq<AtClause>("VERSION", make_uniq<ConstantExpression>(Value::INTEGER(3)));
	table->query_location = optional_idx(9);
	table->sample = make_uniq<SampleOptions>(7);
	table->sample->sample_size = Value::DOUBLE(10);
	table->sample->is_percentage = true;
	table->sample->method = SampleMethod::BERNOULLI_SAMPLE;
	result.push_back(std::move(table));

	auto join = make_uniq<JoinRef>(JoinRefType::ASOF);
	join->left = Table("a");
	join->right = Table("b");
	join->condition =
	    make_uniq<ComparisonExpression>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Column("x"), Column("y"));
	join->join_type = JoinType::LEFT;
	join->using_columns = {"k"};
	join->duplicate_eliminated_columns.push_back(Column("d"));
	join->delim_flipped = true;
	join->is_implicit = true;
	join->alias = "j";
	result.push_back(std::move(join));

	auto subquery = make_uniq<SubqueryRef>(SelectOne(), "s");
	subquery->column_name_alias = {"v"};
	result.push_back(std::move(subquery));

	auto function = make_uniq<TableFunctionRef>();
	vector<unique_ptr<ParsedExpression>> arguments;
	arguments.push_back(make_uniq<ConstantExpression>(Value::INTEGER(5)));
	function->function = make_uniq<FunctionExpression>("range", std::move(arguments));
	function->with_ordinality = OrdinalityType::WITH_ORDINALITY;
	function->column_name_alias = {"i", "n"};
	function->alias = "r";
	result.push_back(std::move(function));

	auto empty = make_uniq<EmptyTableRef>();
	empty->alias = "e";
	result.push_back(std::move(empty));
	return result;
}

TEST(SerializeTableRef, EveryKindRoundTrips) {
	for (auto options : {SerializationOptions(), EveryProperty()}) {
		for (auto &reference : EveryKind()) {
			SCOPED_TRACE(reference->ToString());
			auto read = FromBytes<TableRef>(ToBytes(*reference, options));
			EXPECT_EQ(read->type, reference->type);
			EXPECT_TRUE(read->Equals(*reference));
			EXPECT_EQ(read->ToString(), reference->ToString());
			EXPECT_EQ(read->alias, reference->alias);
			EXPECT_EQ(read->query_location, reference->query_location);
			EXPECT_EQ(read->column_name_alias, reference->column_name_alias);
		}
	}
}

TEST(SerializeTableRef, JoinKeepsItsPlanningFields) {
	auto references = EveryKind();
	auto read = FromBytes<TableRef>(ToBytes(*references[1]));
	auto &join = read->Cast<JoinRef>();
	EXPECT_EQ(join.ref_type, JoinRefType::ASOF);
	EXPECT_EQ(join.join_type, JoinType::LEFT);
	EXPECT_EQ(join.using_columns, vector<std::string>{"k"});
	ASSERT_EQ(join.duplicate_eliminated_columns.size(), 1u);
	EXPECT_EQ(join.duplicate_eliminated_columns[0]->ToString(), "d");
	EXPECT_TRUE(join.delim_flipped);
	EXPECT_TRUE(join.is_implicit);

	auto function = FromBytes<TableRef>(ToBytes(*references[3]));
	EXPECT_EQ(function->Cast<TableFunctionRef>().with_ordinality, OrdinalityType::WITH_ORDINALITY);
}

TEST(SerializeTableRef, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	const Names head = {"100 type", "101 alias", "102 sample", "103 query_location"};
	auto with_head = [&](Names own) {
		Names result = head;
		result.insert(result.end(), own.begin(), own.end());
		return result;
	};
	auto references = EveryKind();
	EXPECT_EQ(PropertyNames(*references[0]), with_head({"200 catalog_name", "201 schema_name", "202 table_name",
	                                                    "203 column_name_alias", "204 at_clause"}));
	EXPECT_EQ(PropertyNames(*references[1]),
	          with_head({"200 left", "201 right", "202 condition", "203 join_type", "204 ref_type", "205 using_columns",
	                     "206 duplicate_eliminated_columns", "207 delim_flipped", "208 is_implicit"}));
	EXPECT_EQ(PropertyNames(*references[2]), with_head({"200 subquery", "201 column_name_alias"}));
	EXPECT_EQ(PropertyNames(*references[3]),
	          with_head({"200 function", "201 column_name_alias", "202 with_ordinality"}));
	EXPECT_EQ(PropertyNames(*references[4]), head);
	AtClause clause("VERSION", Column("v"));
	EXPECT_EQ(PropertyNames(clause), (Names{"100 unit", "101 expr"}));
}

TEST(SerializeTableRef, DefaultsAreLeftOut) {
	// A bare table writes its kind and name only.
	auto table = Table("t");
	EXPECT_EQ(ToBytes(*table), Concat({ByteProperty(100, 1), StringProperty(202, "t"), END}));
	// The empty reference is its kind alone.
	EXPECT_EQ(ToBytes(EmptyTableRef()), Concat({ByteProperty(100, 8), END}));
	auto read = FromBytes<TableRef>(Concat({ByteProperty(100, 8), END}));
	EXPECT_EQ(read->type, TableReferenceType::EMPTY);
}

TEST(SerializeTableRef, KindsWithoutReaderAreRefused) {
	for (uint8_t kind : {0, 7, 13}) {
		SCOPED_TRACE(std::to_string(kind));
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() {
			          FromBytes<TableRef>(Concat({ByteProperty(100, kind), END}));
		          }),
		          "Unsupported type for deserialization of TableRef!");
	}
}

TEST(SerializeTableRef, SelectNodesCarryTheirFromClause) {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(Column("x"));
	auto join = make_uniq<JoinRef>(JoinRefType::REGULAR);
	join->left = Table("a");
	join->right = make_uniq<SubqueryRef>(SelectOne(), "s");
	join->condition = make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL, Column("x"), Column("y"));
	node->from_table = std::move(join);
	SelectStatement statement(std::move(node));
	auto read = FromBytes<SelectStatement>(ToBytes(statement));
	EXPECT_TRUE(read->Equals(statement));
	EXPECT_EQ(read->ToString(), "SELECT x FROM a INNER JOIN (SELECT 1) AS s ON ((x = y))");
}

} // namespace
} // namespace vellum
