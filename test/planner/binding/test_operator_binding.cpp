// Constants, casts, COLLATE, comparisons, conjunctions, BETWEEN, CASE and the operators: their
// result types, the casts inserted and the errors of types that do not reconcile.

#include "binding_test_helpers.hpp"

#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"

namespace vellum {

using namespace binding_test;

namespace {

class OperatorBindingTest : public BindingTest {
protected:
	OperatorBindingTest() {
		CreateTable("t", {{"i", LogicalType::INTEGER},
		                  {"ti", LogicalType::TINYINT},
		                  {"v", LogicalType::VARCHAR},
		                  {"d", LogicalType::DATE},
		                  {"dec", LogicalType::DECIMAL(4, 1)},
		                  {"dbl", LogicalType::DOUBLE}});
		BindFrom("t");
	}

	std::string Text(const std::string &sql) { return Bind(sql)->ToString(); }
	LogicalType Type(const std::string &sql) { return Bind(sql)->return_type; }

	//! The type both sides of a bound comparison were cast to.
	LogicalType ComparisonType(const std::string &sql) {
		auto bound = Bind(sql);
		EXPECT_EQ(bound->expression_class, ExpressionClass::BOUND_COMPARISON) << sql;
		return bound->Cast<BoundComparisonExpression>().left->return_type;
	}
};

} // namespace

TEST_F(OperatorBindingTest, ConstantsKeepTheirValueTypes) {
	EXPECT_EQ(Type("42").id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(Type("'abc'").id(), LogicalTypeId::VARCHAR);
	// a root NULL is made an INTEGER unless the binder keeps NULL types
	EXPECT_EQ(Type("NULL").id(), LogicalTypeId::INTEGER);
	binder->SetCanContainNulls(true);
	EXPECT_EQ(Type("NULL").id(), LogicalTypeId::SQLNULL);
}

TEST_F(OperatorBindingTest, LiteralsEnterReconciliationWithLiteralTypes) {
	auto constant = Bind("42");
	EXPECT_EQ(ExpressionBinder::GetExpressionReturnType(*constant).id(), LogicalTypeId::INTEGER_LITERAL);
	EXPECT_EQ(ExpressionBinder::GetExpressionReturnType(*Bind("'x'")).id(), LogicalTypeId::STRING_LITERAL);
	EXPECT_EQ(ExpressionBinder::GetExpressionReturnType(*Bind("42::BIGINT")).id(), LogicalTypeId::BIGINT);
	EXPECT_EQ(ExpressionBinder::GetExpressionReturnType(*Bind("i")).id(), LogicalTypeId::INTEGER);
}

TEST_F(OperatorBindingTest, ComparisonsFindTheTypeBothSidesAreComparedIn) {
	struct Case {
		const char *sql;
		LogicalType type;
	};
	vector<Case> cases = {
	    {"v = 1", LogicalType::INTEGER},           // the string side reads as the literal's integer type
	    {"d < '2024-01-01'", LogicalType::DATE},   // the string literal yields
	    {"ti = 1", LogicalType::TINYINT},          // the literal fits the column: no cast of the column
	    {"ti = 1000", LogicalType::INTEGER},       // it does not: the literal's own type
	    {"i = NULL", LogicalType::INTEGER},        // NULL yields to the other side
	    {"dec < 1", LogicalType::DECIMAL(11, 1)},  // an integer is a DECIMAL of width 10
	    {"dec < 1.23456::DECIMAL(10, 5)", LogicalType::DECIMAL(10, 5)},
	    {"v = 'a'", LogicalType::VARCHAR},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		EXPECT_EQ(ComparisonType(row.sql), row.type);
	}
	EXPECT_EQ(Text("ti = 1"), "(ti = CAST(1 AS TINYINT))");
}

TEST_F(OperatorBindingTest, OrderingComparisonsOfUnrelatedTypesFail) {
	EXPECT_EQ(BindError("d < i"), "Cannot compare values of type DATE and type INTEGER - an explicit cast is required");
	// equality always finds a type
	EXPECT_EQ(Bind("d = i")->return_type.id(), LogicalTypeId::BOOLEAN);
}

TEST_F(OperatorBindingTest, ConjunctionsCastTheirChildrenToBoolean) {
	auto bound = Bind("i AND v = 'x' OR dbl > 1");
	EXPECT_EQ(bound->return_type.id(), LogicalTypeId::BOOLEAN);
	auto &conjunction = bound->Cast<BoundConjunctionExpression>();
	EXPECT_EQ(conjunction.type, ExpressionType::CONJUNCTION_OR);
	auto &inner = conjunction.children[0]->Cast<BoundConjunctionExpression>();
	EXPECT_EQ(inner.children[0]->expression_class, ExpressionClass::BOUND_CAST);
}

TEST_F(OperatorBindingTest, BetweenBecomesTwoComparisonsUnlessTheInputIsSpecial) {
	auto bound = Bind("i BETWEEN 1 AND 10");
	ASSERT_EQ(bound->expression_class, ExpressionClass::BOUND_CONJUNCTION);
	// literals always get the cast to the type they were chosen for
	EXPECT_EQ(bound->ToString(), "((i >= CAST(1 AS INTEGER)) AND (i <= CAST(10 AS INTEGER)))");
	EXPECT_EQ(BindError("d BETWEEN 1 AND 2"),
	          "Cannot mix values of type DATE and INTEGER_LITERAL in BETWEEN clause - an explicit cast is required");
	EXPECT_EQ(Text("i NOT BETWEEN 1 AND 10"),
	          "(NOT ((i >= CAST(1 AS INTEGER)) AND (i <= CAST(10 AS INTEGER))))");
}

TEST_F(OperatorBindingTest, CaseFindsACommonResultType) {
	auto bound = Bind("CASE WHEN i > 0 THEN 1 ELSE 'a' END");
	EXPECT_EQ(bound->return_type.id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(Type("CASE WHEN i > 0 THEN i ELSE dbl END").id(), LogicalTypeId::DOUBLE);
	EXPECT_EQ(Type("CASE WHEN i > 0 THEN 'x' ELSE 'y' END").id(), LogicalTypeId::VARCHAR);
	// the ELSE type is named first
	EXPECT_EQ(BindError("CASE WHEN i > 0 THEN d ELSE dbl END"),
	          "Cannot mix values of type DOUBLE and DATE in CASE expression - an explicit cast is required");
}

TEST_F(OperatorBindingTest, OperatorsResolveTheirTypes) {
	EXPECT_EQ(Type("NOT i").id(), LogicalTypeId::BOOLEAN);
	EXPECT_EQ(Text("NOT i"), "(NOT CAST(i AS BOOLEAN))");
	EXPECT_EQ(Type("v IS NULL").id(), LogicalTypeId::BOOLEAN);
	EXPECT_EQ(Type("i IN (1, 2.5)").id(), LogicalTypeId::BOOLEAN);
	EXPECT_EQ(Type("COALESCE(i, dbl)").id(), LogicalTypeId::DOUBLE);
	EXPECT_EQ(Type("COALESCE(1, 2)").id(), LogicalTypeId::INTEGER);
	// COALESCE of one argument is that argument
	EXPECT_EQ(Bind("COALESCE(i)")->expression_class, ExpressionClass::BOUND_COLUMN_REF);
	EXPECT_EQ(BindError("COALESCE(d, i)"),
	          "Cannot mix values of type DATE and INTEGER in COALESCE operator - an explicit cast is required");
	EXPECT_EQ(BindError("i.x"),
	          "Cannot extract field 'x' from expression \"i\" because it is not a struct, union, map, or json");
}

TEST_F(OperatorBindingTest, CastsAndTryCasts) {
	EXPECT_EQ(Bind("CAST(i AS INTEGER)")->expression_class, ExpressionClass::BOUND_COLUMN_REF);
	EXPECT_EQ(Bind("TRY_CAST(i AS INTEGER)")->expression_class, ExpressionClass::BOUND_COLUMN_REF);
	auto try_cast = Bind("TRY_CAST('12' AS INTEGER)");
	ASSERT_EQ(try_cast->expression_class, ExpressionClass::BOUND_CAST);
	EXPECT_TRUE(try_cast->Cast<BoundCastExpression>().try_cast);
	EXPECT_EQ(Type("i::VARCHAR").id(), LogicalTypeId::VARCHAR);
}

TEST_F(OperatorBindingTest, CollateNeedsAStringAndAKnownCollation) {
	EXPECT_EQ(BindError("i COLLATE nocase"), "collations are only supported for type varchar");
	// a collation that means byte-wise comparison is accepted and travels in the type
	auto posix = Bind("v COLLATE posix");
	EXPECT_EQ(StringType::GetCollation(posix->return_type), "posix");
	EXPECT_EQ(BindError("v COLLATE no_such_collation").find("no_such_collation") != std::string::npos, true);
}

TEST_F(OperatorBindingTest, ParametersNeedAParameterMap) {
	EXPECT_EQ(BindError("i = $1"), "Unexpected prepared parameter. This type of statement can't be prepared!");
}

TEST_F(OperatorBindingTest, WhereClausesAreBoolean) {
	auto bound = Bind<WhereBinder>("i");
	EXPECT_EQ(bound->return_type.id(), LogicalTypeId::BOOLEAN);
	EXPECT_EQ(bound->expression_class, ExpressionClass::BOUND_CAST);
}

} // namespace vellum
