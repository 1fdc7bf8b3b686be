#include "../helpers/error_capture.hpp"
#include "../planner/planner_test_helpers.hpp"
#include "vellum/execution/column_binding_resolver.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cte.hpp"
#include "vellum/planner/operator/logical_extension_operator.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! The position a resolved expression reads, or -1 when it is not a reference.
int64_t ReferenceIndex(const unique_ptr<Expression> &expr) {
	if (expr->GetExpressionClass() != ExpressionClass::BOUND_REF) {
		return -1;
	}
	return int64_t(expr->Cast<BoundReferenceExpression>().index);
}

unique_ptr<LogicalOperator> Leaf(idx_t table_index, idx_t columns) {
	return make_uniq<TestLeaf>(table_index, vector<LogicalType>(columns, LogicalType::INTEGER));
}

unique_ptr<LogicalProjection> ProjectionOver(idx_t table_index, unique_ptr<LogicalOperator> child,
                                             vector<unique_ptr<Expression>> select_list) {
	auto projection = make_uniq<LogicalProjection>(table_index, std::move(select_list));
	projection->AddChild(std::move(child));
	projection->ResolveOperatorTypes();
	return projection;
}

template <class... ARGS>
vector<unique_ptr<Expression>> Expressions(ARGS... args) {
	vector<unique_ptr<Expression>> result;
	(result.push_back(std::move(args)), ...);
	return result;
}

unique_ptr<LogicalComparisonJoin> Join(LogicalOperatorType type, JoinType join_type, unique_ptr<Expression> left,
                                       unique_ptr<Expression> right) {
	auto join = make_uniq<LogicalComparisonJoin>(join_type, type);
	join->AddChild(Leaf(1, 2));
	join->AddChild(Leaf(2, 3));
	join->conditions.emplace_back(std::move(left), std::move(right), ExpressionType::COMPARE_EQUAL);
	return join;
}

std::string Resolve(LogicalOperator &op, bool check_only = false) {
	op.ResolveOperatorTypes();
	return ErrorMessage<InternalException>([&]() {
		ColumnBindingResolver resolver(check_only);
		resolver.VisitOperator(op);
	});
}

TEST(ColumnBindingResolver, ReferencesBecomePositionsInTheChildsChunk) {
	auto projection = ProjectionOver(9, Leaf(1, 3), Expressions(ColumnRef(1, 2), ColumnRef(1, 0)));
	EXPECT_EQ(Resolve(*projection), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(projection->expressions[0]), 2);
	EXPECT_EQ(ReferenceIndex(projection->expressions[1]), 0);
	EXPECT_EQ(projection->expressions[0]->return_type, LogicalType::INTEGER);

	// a filter over the projection reads the projection's output
	auto filter = make_uniq<LogicalFilter>(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(9, 1), Int(1)));
	filter->AddChild(ProjectionOver(9, Leaf(1, 3), Expressions(ColumnRef(1, 2), ColumnRef(1, 0))));
	EXPECT_EQ(Resolve(*filter), NO_EXCEPTION_RAISED);
	auto &comparison = filter->expressions[0]->Cast<BoundComparisonExpression>();
	EXPECT_EQ(ReferenceIndex(comparison.left), 1);
}

//! A leaf whose output lists one binding twice.
class RepeatingLeaf : public TestLeaf {
public:
	RepeatingLeaf() : TestLeaf(1, {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER}) {}
	vector<ColumnBinding> GetColumnBindings() override {
		return {ColumnBinding(1, 1), ColumnBinding(1, 0), ColumnBinding(1, 1)};
	}
};

TEST(ColumnBindingResolver, ErrorsNameTheReferenceAndWhatWasVisible) {
	auto repeated = ProjectionOver(9, make_uniq<RepeatingLeaf>(), Expressions(ColumnRef(1, 1)));
	EXPECT_EQ(Resolve(*repeated), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(repeated->expressions[0]), 0);

	auto missing = ProjectionOver(9, Leaf(1, 2), Expressions(ColumnRef(4, 7)));
	missing->expressions[0]->alias = "ghost";
	EXPECT_EQ(Resolve(*missing), "Failed to bind column reference \"ghost\" [4.7] (bindings: {#[1.0], #[1.1]})");

	auto mistyped = ProjectionOver(9, Leaf(1, 2), Expressions(ColumnRef(1, 1, LogicalType::VARCHAR)));
	mistyped->expressions[0]->alias = "c";
	EXPECT_EQ(Resolve(*mistyped), "Failed to bind column reference \"c\" [1.1]: inequal types (VARCHAR != INTEGER)");

	// checking only: the references stay, the errors do not go away
	auto checked = ProjectionOver(9, Leaf(1, 2), Expressions(ColumnRef(1, 1)));
	EXPECT_EQ(Resolve(*checked, true), NO_EXCEPTION_RAISED);
	EXPECT_EQ(checked->expressions[0]->GetExpressionClass(), ExpressionClass::BOUND_COLUMN_REF);
	auto checked_missing = ProjectionOver(9, Leaf(1, 2), Expressions(ColumnRef(1, 5)));
	EXPECT_NE(Resolve(*checked_missing, true), NO_EXCEPTION_RAISED);
}

TEST(ColumnBindingResolver, ComparisonJoinSidesSeeOnlyTheirInputs) {
	auto join = Join(LogicalOperatorType::LOGICAL_COMPARISON_JOIN, JoinType::INNER, ColumnRef(1, 1), ColumnRef(2, 2));
	EXPECT_EQ(Resolve(*join), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(join->conditions[0].left), 1);
	EXPECT_EQ(ReferenceIndex(join->conditions[0].right), 2);

	auto crossed =
	    Join(LogicalOperatorType::LOGICAL_COMPARISON_JOIN, JoinType::INNER, ColumnRef(2, 0), ColumnRef(2, 2));
	EXPECT_EQ(Resolve(*crossed), "Failed to bind column reference \"\" [2.0] (bindings: {#[1.0], #[1.1]})");
	auto crossed_right =
	    Join(LogicalOperatorType::LOGICAL_COMPARISON_JOIN, JoinType::INNER, ColumnRef(1, 0), ColumnRef(1, 1));
	EXPECT_EQ(Resolve(*crossed_right),
	          "Failed to bind column reference \"\" [1.1] (bindings: {#[2.0], #[2.1], #[2.2]})");

	// the predicate of an AsOf join sees the join's own output: both sides
	auto asof = Join(LogicalOperatorType::LOGICAL_ASOF_JOIN, JoinType::INNER, ColumnRef(1, 0), ColumnRef(2, 0));
	asof->predicate = Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 1), ColumnRef(2, 2));
	EXPECT_EQ(Resolve(*asof), NO_EXCEPTION_RAISED);
	auto &predicate = asof->predicate->Cast<BoundComparisonExpression>();
	EXPECT_EQ(ReferenceIndex(predicate.left), 1);
	EXPECT_EQ(ReferenceIndex(predicate.right), 4);
}

TEST(ColumnBindingResolver, FlippedDelimJoinResolvesTheSecondChildFirst) {
	// flipped: the right expressions read child 1 and the duplicate-eliminated columns too
	auto join = Join(LogicalOperatorType::LOGICAL_DELIM_JOIN, JoinType::INNER, ColumnRef(1, 1), ColumnRef(2, 2));
	join->delim_flipped = true;
	join->duplicate_eliminated_columns.push_back(ColumnRef(2, 1));
	EXPECT_EQ(Resolve(*join), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(join->duplicate_eliminated_columns[0]), 1);
	EXPECT_EQ(ReferenceIndex(join->conditions[0].right), 2);
	EXPECT_EQ(ReferenceIndex(join->conditions[0].left), 1);

	// unflipped, the same duplicate-eliminated column is not visible
	auto unflipped = Join(LogicalOperatorType::LOGICAL_DELIM_JOIN, JoinType::INNER, ColumnRef(1, 1), ColumnRef(2, 2));
	unflipped->duplicate_eliminated_columns.push_back(ColumnRef(2, 1));
	EXPECT_NE(Resolve(*unflipped), NO_EXCEPTION_RAISED);
}

TEST(ColumnBindingResolver, SemiAnyJoinConditionsReadRightColumnsAfterTheJoinsOwn) {
	auto semi = make_uniq<LogicalAnyJoin>(JoinType::SEMI);
	semi->AddChild(Leaf(1, 2));
	semi->AddChild(Leaf(2, 3));
	semi->condition = Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 1), ColumnRef(2, 0));
	EXPECT_EQ(Resolve(*semi), NO_EXCEPTION_RAISED);
	auto &condition = semi->condition->Cast<BoundComparisonExpression>();
	EXPECT_EQ(ReferenceIndex(condition.left), 1);
	EXPECT_EQ(ReferenceIndex(condition.right), 2);

	auto inner = make_uniq<LogicalAnyJoin>(JoinType::INNER);
	inner->AddChild(Leaf(1, 2));
	inner->AddChild(Leaf(2, 3));
	inner->condition = Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 1), ColumnRef(2, 2));
	EXPECT_EQ(Resolve(*inner), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(inner->condition->Cast<BoundComparisonExpression>().right), 4);

	auto right_semi = make_uniq<LogicalAnyJoin>(JoinType::RIGHT_SEMI);
	right_semi->AddChild(Leaf(1, 2));
	right_semi->AddChild(Leaf(2, 3));
	right_semi->condition = Int(1);
	EXPECT_EQ(Resolve(*right_semi), "RIGHT SEMI/ANTI any join not supported yet");
}

TEST(ColumnBindingResolver, JoinsWithProjectionMapsExposeTheMappedColumns) {
	auto any = make_uniq<LogicalAnyJoin>(JoinType::INNER);
	any->AddChild(Leaf(1, 3));
	any->AddChild(Leaf(2, 1));
	any->left_projection_map = {2, 0};
	any->condition = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(1, 0), ColumnRef(2, 0));
	any->ResolveOperatorTypes();
	ColumnBindingResolver resolver;
	resolver.VisitOperator(*any);
	EXPECT_EQ(any->left_projection_map, (vector<idx_t>{2, 0}));
	EXPECT_EQ(resolver.current_bindings,
	          (vector<ColumnBinding>{ColumnBinding(1, 2), ColumnBinding(1, 0), ColumnBinding(2, 0)}));
	auto &condition = any->condition->Cast<BoundComparisonExpression>();
	EXPECT_EQ(ReferenceIndex(condition.left), 1);
	EXPECT_EQ(ReferenceIndex(condition.right), 2);
}

//! An extension operator whose output is its child's, under types it does not report.
class PassingExtension : public LogicalExtensionOperator {
public:
	PhysicalOperator &CreatePlan(ClientContext &context, PhysicalPlanGenerator &generator) override {
		throw InternalException("not planned in this test");
	}
	vector<ColumnBinding> GetColumnBindings() override { return children[0]->GetColumnBindings(); }

protected:
	void ResolveTypes() override { types = children[0]->types; }
};

TEST(ColumnBindingResolver, ExtensionOperatorsResolveThemselvesWithoutTypeChecks) {
	auto extension = make_uniq<PassingExtension>();
	extension->AddChild(Leaf(1, 2));
	extension->expressions.push_back(ColumnRef(1, 1));
	// the parent reads the extension's output without a type check: a mistyped reference passes
	auto projection = ProjectionOver(9, std::move(extension), Expressions(ColumnRef(1, 0, LogicalType::VARCHAR)));
	EXPECT_EQ(Resolve(*projection), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(projection->children[0]->expressions[0]), 1);
	EXPECT_EQ(ReferenceIndex(projection->expressions[0]), 0);
}

TEST(ColumnBindingResolver, RecursiveCTEKeysReadTheCTEsOwnOutput) {
	auto cte = make_uniq<LogicalRecursiveCTE>("r", 5, 2, true, Leaf(1, 2), Leaf(2, 2));
	cte->key_targets.push_back(ColumnRef(5, 1));
	EXPECT_EQ(Resolve(*cte), NO_EXCEPTION_RAISED);
	EXPECT_EQ(ReferenceIndex(cte->key_targets[0]), 1);
}

TEST(ColumnBindingResolver, DuplicateTableIndexesAreFound) {
	auto top =
	    ProjectionOver(3, ProjectionOver(4, Leaf(1, 1), Expressions(ColumnRef(1, 0))), Expressions(ColumnRef(4, 0)));
	EXPECT_EQ(ColumnBindingResolver::VerifyInternal(*top), (std::unordered_set<idx_t>{3, 4}));
	auto duplicate =
	    ProjectionOver(4, ProjectionOver(4, Leaf(1, 1), Expressions(ColumnRef(1, 0))), Expressions(ColumnRef(4, 0)));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ColumnBindingResolver::VerifyInternal(*duplicate); }),
	          "Duplicate table index \"4\" found");
	// the hook checks nothing
	ColumnBindingResolver::Verify(*duplicate);
}

} // namespace

} // namespace vellum
