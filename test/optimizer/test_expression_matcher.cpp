#include "../planner/planner_test_helpers.hpp"

#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/scalar/error_function.hpp"
#include "vellum/optimizer/matcher/expression_matcher.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

using Policy = SetMatcher::Policy;

unique_ptr<Expression> Call(const std::string &name, vector<unique_ptr<Expression>> arguments,
                            FunctionStability stability = FunctionStability::CONSISTENT) {
	vector<LogicalType> types;
	for (auto &argument : arguments) {
		types.push_back(argument->return_type);
	}
	ScalarFunction function(name, types, LogicalType::INTEGER, nullptr);
	function.stability = stability;
	return make_uniq<BoundFunctionExpression>(LogicalType::INTEGER, std::move(function), std::move(arguments),
	                                          nullptr);
}

vector<unique_ptr<Expression>> List(unique_ptr<Expression> a, unique_ptr<Expression> b,
                                    unique_ptr<Expression> c = nullptr) {
	vector<unique_ptr<Expression>> result;
	result.push_back(std::move(a));
	result.push_back(std::move(b));
	if (c) {
		result.push_back(std::move(c));
	}
	return result;
}

//! The texts of the bindings, in order.
vector<std::string> Texts(const vector<reference<Expression>> &bindings) {
	vector<std::string> result;
	for (auto &binding : bindings) {
		result.push_back(binding.get().ToString());
	}
	return result;
}

template <class T>
unique_ptr<T> WithChildren(unique_ptr<ExpressionMatcher> first, unique_ptr<ExpressionMatcher> second, Policy policy) {
	auto result = make_uniq<T>();
	if (first) {
		result->matchers.push_back(std::move(first));
	}
	if (second) {
		result->matchers.push_back(std::move(second));
	}
	result->policy = policy;
	return result;
}

} // namespace

TEST(ExpressionMatcher, ComparisonOperandsMatchInAnyOrder) {
	auto matcher = WithChildren<ComparisonExpressionMatcher>(make_uniq<ConstantExpressionMatcher>(),
	                                                         make_uniq<ExpressionMatcher>(), Policy::ALL_ANY_ORDER);
	auto constant_right = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), Int(5));
	auto constant_left = Compare(ExpressionType::COMPARE_LESSTHAN, Int(5), ColumnRef(0, 1));
	for (auto *expr : {constant_right.get(), constant_left.get()}) {
		SCOPED_TRACE(expr->ToString());
		vector<reference<Expression>> bindings;
		ASSERT_TRUE(matcher->Match(*expr, bindings));
		// the comparison, then the children in matcher order: constant first
		EXPECT_EQ(Texts(bindings), (vector<std::string> {expr->ToString(), "5", "#[0.1]"}));
	}
	auto no_constant = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), ColumnRef(0, 2));
	vector<reference<Expression>> bindings;
	EXPECT_FALSE(matcher->Match(*no_constant, bindings));

	matcher->expr_type = make_uniq<ComparisonExpressionTypeMatcher>();
	for (auto type : {ExpressionType::COMPARE_EQUAL, ExpressionType::COMPARE_GREATERTHANOREQUALTO}) {
		auto accepted = Compare(type, Int(1), ColumnRef(0, 0));
		bindings.clear();
		EXPECT_TRUE(matcher->Match(*accepted, bindings));
	}
	for (auto type : {ExpressionType::COMPARE_NOTEQUAL, ExpressionType::COMPARE_DISTINCT_FROM,
	                  ExpressionType::COMPARE_NOT_DISTINCT_FROM}) {
		auto rejected = Compare(type, Int(1), ColumnRef(0, 0));
		bindings.clear();
		EXPECT_FALSE(matcher->Match(*rejected, bindings));
	}
}

TEST(ExpressionMatcher, PoliciesDecideHowChildListsAreCovered) {
	struct Case {
		const char *label;
		Policy policy;
		idx_t matcher_count;
		idx_t argument_count;
		bool expected;
	};
	// the matchers accept constants; the arguments are constants
	vector<Case> cases = {
	    {"two of three, any order", Policy::SUBSET_ANY_ORDER, 2, 3, true},
	    {"all in order needs equal counts", Policy::ALL_IN_ORDER, 2, 3, false},
	    {"all any order needs equal counts", Policy::ALL_ANY_ORDER, 2, 3, false},
	    {"prefix of one", Policy::PREFIX_IN_ORDER, 1, 3, true},
	    {"prefix longer than the list", Policy::PREFIX_IN_ORDER, 3, 2, false},
	    {"unset with too many matchers", Policy::UNSET, 3, 2, false},
	    {"empty matchers, subset", Policy::SUBSET_ANY_ORDER, 0, 2, true},
	    {"empty matchers, prefix", Policy::PREFIX_IN_ORDER, 0, 2, true},
	    {"empty matchers, unset", Policy::UNSET, 0, 2, true},
	    {"empty matchers, all in order", Policy::ALL_IN_ORDER, 0, 2, false},
	    {"empty matchers, all any order", Policy::ALL_ANY_ORDER, 0, 2, false},
	    {"empty matchers and arguments, all in order", Policy::ALL_IN_ORDER, 0, 0, true},
	    {"empty matchers and arguments, all any order", Policy::ALL_ANY_ORDER, 0, 0, true},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.label);
		FunctionExpressionMatcher matcher;
		matcher.policy = c.policy;
		for (idx_t i = 0; i < c.matcher_count; i++) {
			matcher.matchers.push_back(make_uniq<ConstantExpressionMatcher>());
		}
		vector<unique_ptr<Expression>> arguments;
		for (idx_t i = 0; i < c.argument_count; i++) {
			arguments.push_back(Int(static_cast<int32_t>(i)));
		}
		auto call = Call("f", std::move(arguments));
		vector<reference<Expression>> bindings;
		EXPECT_EQ(matcher.Match(*call, bindings), c.expected);
	}
}

TEST(ExpressionMatcher, AbandonedArrangementsLeaveNoBindings) {
	// the any-matcher takes the constant first, which leaves no constant for the second
	// matcher; the search then gives the column to the first matcher
	auto matcher = WithChildren<ConjunctionExpressionMatcher>(make_uniq<ExpressionMatcher>(),
	                                                          make_uniq<ConstantExpressionMatcher>(),
	                                                          Policy::ALL_ANY_ORDER);
	auto conjunction = And(make_uniq<BoundConstantExpression>(Value::BOOLEAN(true)),
	                       ColumnRef(0, 0, LogicalType::BOOLEAN));
	vector<reference<Expression>> bindings;
	ASSERT_TRUE(matcher->Match(*conjunction, bindings));
	EXPECT_EQ(Texts(bindings), (vector<std::string> {conjunction->ToString(), "#[0.0]", "true"}));

	// with two matchers needing constants in a list holding one, every attempt fails and the
	// bindings keep only what the parent matched
	auto two_constants = WithChildren<ConjunctionExpressionMatcher>(make_uniq<ConstantExpressionMatcher>(),
	                                                                make_uniq<ConstantExpressionMatcher>(),
	                                                                Policy::SUBSET_ANY_ORDER);
	bindings.clear();
	EXPECT_FALSE(two_constants->Match(*conjunction, bindings));
	EXPECT_EQ(bindings.size(), 1u);
}

TEST(ExpressionMatcher, ClassSpecificTests) {
	vector<reference<Expression>> bindings;

	// function names are compared byte for byte
	FunctionExpressionMatcher named;
	named.function = make_uniq<SpecificFunctionMatcher>("+");
	EXPECT_TRUE(named.Match(*Call("+", List(Int(1), Int(2))), bindings));
	EXPECT_FALSE(named.Match(*Call("add", List(Int(1), Int(2))), bindings));
	named.function = make_uniq<ManyFunctionMatcher>(std::unordered_set<std::string> {"lower", "upper"});
	EXPECT_TRUE(named.Match(*Call("upper", List(Int(1), Int(2))), bindings));
	EXPECT_FALSE(named.Match(*Call("UPPER", List(Int(1), Int(2))), bindings));

	// IN, not NOT IN
	InClauseExpressionMatcher in_clause;
	in_clause.matchers.push_back(make_uniq<ExpressionMatcher>());
	in_clause.policy = Policy::PREFIX_IN_ORDER;
	auto in = Op(ExpressionType::COMPARE_IN, ColumnRef(0, 0));
	in->Cast<BoundOperatorExpression>().children.push_back(Int(1));
	auto not_in = Op(ExpressionType::COMPARE_NOT_IN, ColumnRef(0, 0));
	not_in->Cast<BoundOperatorExpression>().children.push_back(Int(1));
	bindings.clear();
	EXPECT_TRUE(in_clause.Match(*in, bindings));
	EXPECT_EQ(Texts(bindings).back(), "#[0.0]");
	EXPECT_FALSE(in_clause.Match(*not_in, bindings));

	// a cast's child
	CastExpressionMatcher cast;
	cast.matcher = make_uniq<ConstantExpressionMatcher>();
	auto cast_of_constant = BoundCastExpression::AddDefaultCastToType(Int(1), LogicalType::BIGINT);
	auto cast_of_column = BoundCastExpression::AddDefaultCastToType(ColumnRef(0, 0), LogicalType::BIGINT);
	bindings.clear();
	EXPECT_TRUE(cast.Match(*cast_of_constant, bindings));
	EXPECT_EQ(bindings.size(), 2u);
	EXPECT_FALSE(cast.Match(*cast_of_column, bindings));

	// folding never matches a constant, so it cannot loop on its own result
	ConstantFoldingExpressionMatcher folding;
	FoldableConstantMatcher foldable;
	auto constant_comparison = Compare(ExpressionType::COMPARE_EQUAL, Int(1), Int(2));
	EXPECT_TRUE(folding.Match(*constant_comparison, bindings));
	EXPECT_FALSE(folding.Match(*Int(1), bindings));
	EXPECT_TRUE(foldable.Match(*Int(1), bindings));
	EXPECT_FALSE(foldable.Match(*ColumnRef(0, 0), bindings));

	StableExpressionMatcher stable;
	EXPECT_TRUE(stable.Match(*Call("f", List(Int(1), Int(2))), bindings));
	EXPECT_FALSE(stable.Match(*Call("f", List(Int(1), Int(2)), FunctionStability::VOLATILE), bindings));

	auto target = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(3));
	ExpressionEqualityMatcher equality(*target);
	EXPECT_TRUE(equality.Match(*Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(3)), bindings));
	EXPECT_FALSE(equality.Match(*Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(4)), bindings));

	// the return type is tested first
	ExpressionMatcher typed;
	typed.type = make_uniq<TypeMatcherId>(LogicalTypeId::VARCHAR);
	EXPECT_FALSE(typed.Match(*Int(1), bindings));
	typed.type = make_uniq<TypeMatcherId>(LogicalTypeId::INTEGER);
	EXPECT_TRUE(typed.Match(*Int(1), bindings));
	typed.expr_type = make_uniq<SpecificExpressionTypeMatcher>(ExpressionType::VALUE_CONSTANT);
	EXPECT_TRUE(typed.Match(*Int(1), bindings));
	EXPECT_FALSE(typed.Match(*ColumnRef(0, 0), bindings));
}

TEST(ExpressionMatcher, AggregatesMatchOnlyInTheirPlainForm) {
	AggregateExpressionMatcher matcher;
	matcher.function = make_uniq<SpecificFunctionMatcher>("count");
	matcher.matchers.push_back(make_uniq<ExpressionMatcher>());
	matcher.policy = Policy::ALL_ANY_ORDER;
	auto make_count = [] {
		vector<unique_ptr<Expression>> children;
		children.push_back(ColumnRef(0, 0));
		auto function = CountFunctionBase::GetFunction();
		function.name = "count";
		return make_uniq<BoundAggregateExpression>(function, std::move(children), nullptr, nullptr,
		                                           AggregateType::NON_DISTINCT);
	};
	vector<reference<Expression>> bindings;
	auto plain = make_count();
	EXPECT_TRUE(matcher.Match(*plain, bindings));

	auto filtered = make_count();
	filtered->filter = make_uniq<BoundConstantExpression>(Value::BOOLEAN(true));
	auto distinct = make_count();
	distinct->aggregate_type = AggregateType::DISTINCT;
	auto ordered = make_count();
	ordered->order_bys = make_uniq<BoundOrderModifier>();
	for (auto *aggregate : {filtered.get(), distinct.get(), ordered.get()}) {
		bindings.clear();
		EXPECT_FALSE(matcher.Match(*aggregate, bindings));
	}
}

TEST(ExpressionMatcher, TypeMatchersCoverTheirTypes) {
	IntegerTypeMatcher integers;
	auto small = GetSmallIntegerTypesMatcher();
	for (auto &type : {LogicalType::TINYINT, LogicalType::INTEGER, LogicalType::UBIGINT}) {
		EXPECT_TRUE(integers.Match(type));
		EXPECT_TRUE(small->Match(type));
	}
	for (auto &type : {LogicalType::HUGEINT, LogicalType::UHUGEINT}) {
		EXPECT_TRUE(integers.Match(type));
		EXPECT_FALSE(small->Match(type));
	}
	EXPECT_FALSE(integers.Match(LogicalType::DOUBLE));
	EXPECT_FALSE(small->Match(LogicalType::DECIMAL(18, 3)));
}

} // namespace vellum
