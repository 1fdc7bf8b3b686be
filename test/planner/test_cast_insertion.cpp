#include "planner_test_helpers.hpp"

#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_default_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class CastInsertionTest : public ::testing::Test {
protected:
	CastInsertionTest() : connection(database) {}

	ClientContext &Context() { return connection.context; }

	unique_ptr<Expression> Cast(unique_ptr<Expression> expr, const LogicalType &target) {
		return BoundCastExpression::AddCastToType(Context(), std::move(expr), target);
	}

	TestDatabase database;
	TestConnection connection;
};

//! A parameter node attached to shared data, as the parameter map builds it.
unique_ptr<BoundParameterExpression> Parameter(const std::string &identifier,
                                               const shared_ptr<BoundParameterData> &data) {
	auto result = make_uniq<BoundParameterExpression>(identifier);
	result->parameter_data = data;
	return result;
}

} // namespace

TEST_F(CastInsertionTest, ACastIsAddedOnlyWhereTheTypeDoesNotFit) {
	auto column = ColumnRef(0, 0, LogicalType::INTEGER);
	column->query_location = 17;
	auto *original = column.get();
	auto same = Cast(std::move(column), LogicalType::INTEGER);
	EXPECT_EQ(same.get(), original);

	auto wrapped = Cast(std::move(same), LogicalType::BIGINT);
	ASSERT_EQ(wrapped->GetExpressionClass(), ExpressionClass::BOUND_CAST);
	EXPECT_EQ(wrapped->return_type, LogicalType::BIGINT);
	EXPECT_EQ(wrapped->query_location.GetIndex(), 17u);
	EXPECT_TRUE(wrapped->alias.empty());
	EXPECT_EQ(wrapped->Cast<BoundCastExpression>().child.get(), original);
}

TEST_F(CastInsertionTest, LiteralsAreAlwaysWrappedButTypedNullsAreNot) {
	// a literal counts as its literal type, never as the type it was given
	auto text = Cast(make_uniq<BoundConstantExpression>(Value("a")), LogicalType::VARCHAR);
	EXPECT_EQ(text->GetExpressionClass(), ExpressionClass::BOUND_CAST);
	auto number = Cast(Int(1), LogicalType::INTEGER);
	EXPECT_EQ(number->GetExpressionClass(), ExpressionClass::BOUND_CAST);
	auto null = Cast(make_uniq<BoundConstantExpression>(Value(LogicalType::INTEGER)), LogicalType::INTEGER);
	EXPECT_EQ(null->GetExpressionClass(), ExpressionClass::BOUND_CONSTANT);
}

TEST_F(CastInsertionTest, ListsFitTargetsOfTheSameOrAnyElementType) {
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	auto same = Cast(ColumnRef(0, 0, list_type), list_type);
	EXPECT_EQ(same->GetExpressionClass(), ExpressionClass::BOUND_COLUMN_REF);
	auto any = Cast(ColumnRef(0, 0, list_type), LogicalType::LIST(LogicalType::ANY));
	EXPECT_EQ(any->GetExpressionClass(), ExpressionClass::BOUND_COLUMN_REF);
	auto wider = Cast(ColumnRef(0, 0, list_type), LogicalType::LIST(LogicalType::BIGINT));
	EXPECT_EQ(wider->GetExpressionClass(), ExpressionClass::BOUND_CAST);
}

TEST_F(CastInsertionTest, InvalidTargetsLeaveOrdinaryExpressionsAlone) {
	for (auto target : {LogicalType(LogicalTypeId::INVALID), LogicalType(LogicalTypeId::UNKNOWN)}) {
		auto result = Cast(ColumnRef(0, 0), target);
		EXPECT_EQ(result->GetExpressionClass(), ExpressionClass::BOUND_COLUMN_REF);
		EXPECT_EQ(result->return_type, LogicalType::INTEGER);
	}
}

TEST_F(CastInsertionTest, DefaultPlaceholdersAreRetypedNotWrapped) {
	auto as_date = Cast(make_uniq<BoundDefaultExpression>(LogicalType::INTEGER), LogicalType::DATE);
	EXPECT_EQ(as_date->GetExpressionClass(), ExpressionClass::BOUND_DEFAULT);
	EXPECT_EQ(as_date->return_type, LogicalType::DATE);
	auto as_unknown = Cast(make_uniq<BoundDefaultExpression>(LogicalType::INTEGER), LogicalType::UNKNOWN);
	EXPECT_EQ(as_unknown->GetExpressionClass(), ExpressionClass::BOUND_DEFAULT);
	EXPECT_EQ(as_unknown->return_type.id(), LogicalTypeId::UNKNOWN);
}

TEST_F(CastInsertionTest, ParametersRecordTheOneTypeEveryUseAgreesOn) {
	auto data = make_shared_ptr<BoundParameterData>();
	auto first = Cast(Parameter("p", data), LogicalType::INTEGER);
	auto second = Cast(Parameter("P", data), LogicalType::INTEGER);
	EXPECT_EQ(first->GetExpressionClass(), ExpressionClass::BOUND_PARAMETER);
	EXPECT_EQ(second->return_type, LogicalType::INTEGER);
	EXPECT_EQ(data->return_type, LogicalType::INTEGER);

	// a disagreeing use invalidates the shared type for good; each node keeps its own type
	auto third = Cast(Parameter("p", data), LogicalType::VARCHAR);
	EXPECT_EQ(third->return_type, LogicalType::VARCHAR);
	EXPECT_EQ(first->return_type, LogicalType::INTEGER);
	EXPECT_EQ(data->return_type.id(), LogicalTypeId::INVALID);
	Cast(Parameter("p", data), LogicalType::INTEGER);
	EXPECT_EQ(data->return_type.id(), LogicalTypeId::INVALID);

	auto untyped = make_shared_ptr<BoundParameterData>();
	auto unknown = Cast(Parameter("q", untyped), LogicalType::UNKNOWN);
	EXPECT_EQ(unknown->return_type.id(), LogicalTypeId::UNKNOWN);
	EXPECT_EQ(untyped->return_type.id(), LogicalTypeId::INVALID);
}

TEST_F(CastInsertionTest, NullInputsAreInternalErrors) {
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Cast(nullptr, LogicalType::INTEGER); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          Cast(make_uniq<BoundParameterExpression>("1"), LogicalType::INTEGER);
	          }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST_F(CastInsertionTest, DefaultCastsNeedNoContext) {
	auto result = BoundCastExpression::AddDefaultCastToType(ColumnRef(0, 0), LogicalType::BIGINT);
	ASSERT_EQ(result->GetExpressionClass(), ExpressionClass::BOUND_CAST);
	EXPECT_EQ(result->return_type, LogicalType::BIGINT);
	auto same = BoundCastExpression::AddDefaultCastToType(ColumnRef(0, 0), LogicalType::INTEGER);
	EXPECT_EQ(same->GetExpressionClass(), ExpressionClass::BOUND_COLUMN_REF);
}

TEST_F(CastInsertionTest, ArraysBecomeListsOfTheirElementType) {
	auto array = ColumnRef(0, 0, LogicalType::ARRAY(LogicalType::INTEGER, 3));
	auto result = BoundCastExpression::AddArrayCastToList(Context(), std::move(array));
	ASSERT_EQ(result->GetExpressionClass(), ExpressionClass::BOUND_CAST);
	EXPECT_EQ(result->return_type, LogicalType::LIST(LogicalType::INTEGER));
	auto list = BoundCastExpression::AddArrayCastToList(Context(), ColumnRef(0, 0, result->return_type));
	EXPECT_EQ(list->GetExpressionClass(), ExpressionClass::BOUND_COLUMN_REF);
}

TEST(CastIsInvertible, FollowsTheRulesOfEachTypeFamily) {
	struct Case {
		LogicalType source;
		LogicalType target;
		bool expected;
	};
	vector<Case> cases{
	    {LogicalType::INTEGER, LogicalType::BIGINT, true},
	    {LogicalType::INTEGER, LogicalType::UINTEGER, false},
	    {LogicalType::UINTEGER, LogicalType::INTEGER, true},
	    {LogicalType::INTEGER, LogicalType::DOUBLE, false},
	    {LogicalType::DECIMAL(18, 2), LogicalType::DECIMAL(4, 3), true},
	    {LogicalType::DECIMAL(18, 3), LogicalType::DECIMAL(18, 2), false},
	    {LogicalType::INTEGER, LogicalType::DECIMAL(9, 0), true},
	    {LogicalType::DECIMAL(10, 2), LogicalType::INTEGER, false},
	    {LogicalType::DECIMAL(10, 2), LogicalType::VARCHAR, false},
	    {LogicalType::DATE, LogicalType::VARCHAR, true},
	    {LogicalType::VARCHAR, LogicalType::DATE, false},
	    {LogicalType::TIMESTAMP_MS, LogicalType::TIMESTAMP, true},
	    {LogicalType::TIMESTAMP, LogicalType::TIMESTAMP_MS, false},
	    {LogicalType::TIMESTAMP_NS, LogicalType::TIMESTAMP_NS, true},
	    {LogicalType::TIMESTAMP_TZ, LogicalType::TIMESTAMP_NS, false},
	    {LogicalType::TIMESTAMP, LogicalType::DATE, false},
	    {LogicalType::TIMESTAMP_TZ, LogicalType::TIMESTAMP, false},
	    {LogicalType::TIMESTAMP, LogicalType::VARCHAR, true},
	    {LogicalType::BOOLEAN, LogicalType::INTEGER, false},
	    {LogicalType::HUGEINT, LogicalType::VARCHAR, false},
	    {LogicalType::TIME_TZ, LogicalType::TIME, false},
	};
	for (auto &entry : cases) {
		EXPECT_EQ(BoundCastExpression::CastIsInvertible(entry.source, entry.target), entry.expected)
		    << entry.source.ToString() << " -> " << entry.target.ToString();
	}
}

TEST_F(CastInsertionTest, OnlyNarrowingCastsCanThrowOnTheirOwn) {
	auto narrowing = Cast(ColumnRef(0, 0, LogicalType::BIGINT), LogicalType::INTEGER);
	EXPECT_TRUE(narrowing->CanThrow());
	auto widening = Cast(ColumnRef(0, 0, LogicalType::INTEGER), LogicalType::BIGINT);
	EXPECT_FALSE(widening->CanThrow());
	// the same kind on both sides decides by the child
	auto inner = Cast(ColumnRef(0, 0, LogicalType::BIGINT), LogicalType::INTEGER);
	auto outer = make_uniq<BoundCastExpression>(std::move(inner), LogicalType::INTEGER, BoundCastInfo(nullptr));
	EXPECT_TRUE(outer->CanThrow());
}

TEST(BoundParameterInvalidation, InvalidatesEveryParameterOfATree) {
	auto data = make_shared_ptr<BoundParameterData>(Value::INTEGER(1), LogicalType::INTEGER);
	auto parameter = Parameter("x", data);
	parameter->return_type = LogicalType::INTEGER;
	auto filter = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), std::move(parameter));
	BoundParameterExpression::InvalidateRecursive(*filter);
	auto &invalidated = filter->Cast<BoundComparisonExpression>().right;
	EXPECT_EQ(invalidated->return_type, LogicalType::SQLNULL);
	EXPECT_EQ(data->return_type.id(), LogicalTypeId::INVALID);

	// a tree without parameters is left as it was
	auto plain = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1));
	auto before = plain->Copy();
	BoundParameterExpression::InvalidateRecursive(*plain);
	EXPECT_TRUE(plain->Equals(*before));

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { BoundParameterExpression::Invalidate(*plain); }),
	          "BoundParameterExpression::Invalidate requires a parameter as input");
}

} // namespace vellum
