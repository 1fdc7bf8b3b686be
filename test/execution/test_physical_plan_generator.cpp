#include "../helpers/error_capture.hpp"
#include "../parallel/parallel_test_operators.hpp"
#include "../planner/planner_test_helpers.hpp"
#include "vellum/execution/operator/helper/physical_verify_vector.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_extension_operator.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_positional_join.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! The physical operator an extension plans: it keeps the expressions it was given.
class ExtensionScan : public PhysicalOperator {
public:
	ExtensionScan(PhysicalPlan &plan, vector<LogicalType> types, vector<unique_ptr<Expression>> expressions)
	    : PhysicalOperator(plan, PhysicalOperatorType::EXTENSION, std::move(types), 0),
	      expressions(std::move(expressions)) {}

	vector<unique_ptr<Expression>> expressions;
};

//! An extension operator over a leaf, projecting expressions over the leaf's columns; it plans
//! itself as one ExtensionScan that takes the (resolved) expressions over.
class ProjectingExtension : public LogicalExtensionOperator {
public:
	explicit ProjectingExtension(idx_t table_index, idx_t cardinality) : table_index(table_index) {
		SetEstimatedCardinality(cardinality);
	}
	idx_t table_index;
	idx_t planned = 0;

	PhysicalOperator &CreatePlan(ClientContext &context, PhysicalPlanGenerator &generator) override {
		planned++;
		return generator.Make<ExtensionScan>(types, std::move(expressions));
	}
	vector<ColumnBinding> GetColumnBindings() override {
		return GenerateColumnBindings(table_index, expressions.size());
	}

protected:
	void ResolveTypes() override {
		types.clear();
		for (auto &expression : expressions) {
			types.push_back(expression->return_type);
		}
	}
};

unique_ptr<ProjectingExtension> ExtensionOverLeaf(idx_t cardinality = 42) {
	auto extension = make_uniq<ProjectingExtension>(7, cardinality);
	extension->AddChild(make_uniq<TestLeaf>(1, vector<LogicalType>{LogicalType::INTEGER, LogicalType::VARCHAR}));
	extension->expressions.push_back(make_uniq<BoundColumnRefExpression>(LogicalType::VARCHAR, ColumnBinding(1, 1)));
	return extension;
}

struct GeneratorTest : public ::testing::Test {
	GeneratorTest() : database(2), context(database.db) {}

	ParallelTestDatabase database;
	ClientContext context;
};

TEST_F(GeneratorTest, PlanResolvesBindingsAndHandsOutTheWholePlan) {
	PhysicalPlanGenerator generator(context);
	auto logical = ExtensionOverLeaf();
	auto &extension = *logical;
	auto plan = generator.Plan(std::move(logical));
	auto &root = plan->Root().Cast<ExtensionScan>();
	EXPECT_EQ(root.types, (vector<LogicalType>{LogicalType::VARCHAR}));
	// the root takes the logical root's estimate
	EXPECT_EQ(root.estimated_cardinality, 42u);
	ASSERT_EQ(root.expressions.size(), 1u);
	EXPECT_EQ(root.expressions[0]->GetExpressionClass(), ExpressionClass::BOUND_REF);
	EXPECT_EQ(root.expressions[0]->Cast<BoundReferenceExpression>().index, 1u);
	EXPECT_EQ(plan->Operators().size(), 1u);
	(void)extension;
	// the generator no longer holds a plan
	EXPECT_THROW(generator.GetPhysicalPlan(), InternalException);
}

TEST_F(GeneratorTest, EveryLogicalTypeReachesItsRoutine) {
	struct DispatchCase {
		const char *name;
		std::function<unique_ptr<LogicalOperator>()> make;
		//! The NotImplementedException of a routine not built yet; null when the plan is made.
		const char *message;
		PhysicalOperatorType root = PhysicalOperatorType::INVALID;
	};
	auto leaf = []() { return make_uniq<TestLeaf>(1, vector<LogicalType>{LogicalType::INTEGER}); };
	const DispatchCase cases[] = {
	    {"projection",
	     [&]() {
		     vector<unique_ptr<Expression>> list;
		     list.push_back(ColumnRef(1, 0));
		     auto op = make_uniq<LogicalProjection>(2, std::move(list));
		     op->AddChild(leaf());
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     // a projection of every input column in order is dropped
	     nullptr, PhysicalOperatorType::DUMMY_SCAN},
	    {"filter",
	     [&]() {
		     auto op = make_uniq<LogicalFilter>(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(1, 0), Int(1)));
		     op->AddChild(leaf());
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     nullptr, PhysicalOperatorType::FILTER},
	    {"comparison join",
	     [&]() {
		     auto op = make_uniq<LogicalComparisonJoin>(JoinType::INNER);
		     op->AddChild(leaf());
		     op->AddChild(make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER}));
		     op->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_EQUAL);
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     // an equi-join becomes a hash join
	     nullptr, PhysicalOperatorType::HASH_JOIN},
	    {"comparison join without conditions",
	     [&]() {
		     auto op = make_uniq<LogicalComparisonJoin>(JoinType::LEFT);
		     op->AddChild(leaf());
		     op->AddChild(make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER}));
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     // whatever the join type
	     nullptr, PhysicalOperatorType::CROSS_PRODUCT},
	    {"range join",
	     [&]() {
		     auto op = make_uniq<LogicalComparisonJoin>(JoinType::INNER);
		     op->AddChild(leaf());
		     op->AddChild(make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER}));
		     op->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_LESSTHAN);
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     nullptr, PhysicalOperatorType::NESTED_LOOP_JOIN},
	    {"semi join on two range conditions",
	     [&]() {
		     auto op = make_uniq<LogicalComparisonJoin>(JoinType::SEMI);
		     op->AddChild(leaf());
		     op->AddChild(make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER}));
		     op->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_LESSTHAN);
		     op->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_NOTEQUAL);
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     // the kernels test one condition at a time for semi joins
	     nullptr, PhysicalOperatorType::BLOCKWISE_NL_JOIN},
	    {"cross product",
	     [&]() {
		     return unique_ptr<LogicalOperator>(make_uniq<LogicalCrossProduct>(
		         leaf(), make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER})));
	     },
	     nullptr, PhysicalOperatorType::CROSS_PRODUCT},
	    {"positional join",
	     [&]() {
		     return unique_ptr<LogicalOperator>(make_uniq<LogicalPositionalJoin>(
		         leaf(), make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER})));
	     },
	     nullptr, PhysicalOperatorType::POSITIONAL_JOIN},
	    {"any join",
	     [&]() {
		     auto op = make_uniq<LogicalAnyJoin>(JoinType::INNER);
		     op->AddChild(leaf());
		     op->AddChild(make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER}));
		     op->condition = Int(1);
		     return unique_ptr<LogicalOperator>(std::move(op));
	     },
	     nullptr, PhysicalOperatorType::BLOCKWISE_NL_JOIN},
	    {"union",
	     [&]() {
		     return unique_ptr<LogicalOperator>(make_uniq<LogicalSetOperation>(
		         3, 1, leaf(), make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::INTEGER}),
		         LogicalOperatorType::LOGICAL_UNION, true));
	     },
	     "Planning UNION operators is not implemented yet"},
	    {"dummy scan", [&]() { return unique_ptr<LogicalOperator>(leaf()); }, nullptr, PhysicalOperatorType::DUMMY_SCAN},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		PhysicalPlanGenerator generator(context);
		if (entry.message) {
			EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { generator.Plan(entry.make()); }), entry.message);
			continue;
		}
		auto plan = generator.Plan(entry.make());
		EXPECT_EQ(plan->Root().type, entry.root);
	}
}

//! A leaf of a kind that no routine plans.
class KindLeaf : public TestLeaf {
public:
	explicit KindLeaf(LogicalOperatorType kind) : TestLeaf(1, {LogicalType::INTEGER}) { type = kind; }
};

TEST_F(GeneratorTest, UnplannableKindsAreReported) {
	struct KindCase {
		LogicalOperatorType type;
		const char *message;
	};
	const KindCase cases[] = {
	    {LogicalOperatorType::LOGICAL_DEPENDENT_JOIN, "Unimplemented logical operator type!"},
	    {LogicalOperatorType::LOGICAL_JOIN, "Unimplemented logical operator type!"},
	    {LogicalOperatorType::LOGICAL_INVALID, "Unimplemented logical operator type!"},
	    {LogicalOperatorType(9), "Physical plan generator - no plan generated"},
	    {LogicalOperatorType::LOGICAL_EXPORT, "Planning EXPORT operators is not implemented yet"},
	    {LogicalOperatorType::LOGICAL_DELIM_GET, "Planning DELIM_GET operators is not implemented yet"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.message);
		PhysicalPlanGenerator generator(context);
		KindLeaf leaf(entry.type);
		EXPECT_EQ(ErrorMessage<Exception>([&]() { generator.PlanInternal(leaf); }), entry.message);
	}
}

TEST_F(GeneratorTest, OperatorVerificationModesWrapTheRoot) {
	struct ModeCase {
		const char *setting;
		bool wrapped;
	};
	const ModeCase cases[] = {{"CONSTANT_OPERATOR", true},
	                          {"dictionary_operator", true},
	                          {"SEQUENCE_OPERATOR", true},
	                          {"NESTED_SHUFFLE", true},
	                          {"NONE", false},
	                          {"DICTIONARY_EXPRESSION", false},
	                          {"VARIANT_VECTOR", false}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.setting);
		context.config.set_variables["debug_verify_vector"] = Value(entry.setting);
		PhysicalPlanGenerator generator(context);
		auto plan = generator.Plan(ExtensionOverLeaf(9));
		auto &root = plan->Root();
		if (!entry.wrapped) {
			EXPECT_EQ(root.type, PhysicalOperatorType::EXTENSION);
			continue;
		}
		ASSERT_EQ(root.type, PhysicalOperatorType::VERIFY_VECTOR);
		EXPECT_EQ(root.types, (vector<LogicalType>{LogicalType::VARCHAR}));
		EXPECT_EQ(root.estimated_cardinality, 9u);
		ASSERT_EQ(root.children.size(), 1u);
		EXPECT_EQ(root.children[0].get().type, PhysicalOperatorType::EXTENSION);
	}
	context.config.set_variables["debug_verify_vector"] = Value("sideways");
	PhysicalPlanGenerator generator(context);
	EXPECT_THROW(generator.Plan(ExtensionOverLeaf()), NotImplementedException);
}

//! An operator with two inputs and a chosen kind.
class TwoInputOperator : public PhysicalOperator {
public:
	TwoInputOperator(PhysicalPlan &plan, PhysicalOperatorType type, PhysicalOperator &first, PhysicalOperator &second)
	    : PhysicalOperator(plan, type, first.types, 0) {
		children.push_back(first);
		children.push_back(second);
	}
};

TEST_F(GeneratorTest, OrderPreservationFollowsTheSourcesAndTheSetting) {
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto source = [&](OrderPreservationType order, bool batch_index = true) -> PhysicalOperator & {
		TestSourceOptions options;
		options.order = order;
		options.batch_index = batch_index;
		return plan.Make<TestSource>(options);
	};
	auto &insertion = plan.Make<PassThroughOperator>(source(OrderPreservationType::INSERTION_ORDER));
	auto &fixed = plan.Make<PassThroughOperator>(source(OrderPreservationType::FIXED_ORDER));
	auto &no_order_first =
	    plan.Make<TwoInputOperator>(PhysicalOperatorType::UNION, source(OrderPreservationType::NO_ORDER),
	                                source(OrderPreservationType::FIXED_ORDER));
	auto &cte = plan.Make<TwoInputOperator>(PhysicalOperatorType::CTE, source(OrderPreservationType::NO_ORDER),
	                                        source(OrderPreservationType::FIXED_ORDER));
	EXPECT_EQ(PhysicalPlanGenerator::OrderPreservationRecursive(insertion), OrderPreservationType::INSERTION_ORDER);
	EXPECT_EQ(PhysicalPlanGenerator::OrderPreservationRecursive(fixed), OrderPreservationType::FIXED_ORDER);
	EXPECT_EQ(PhysicalPlanGenerator::OrderPreservationRecursive(no_order_first), OrderPreservationType::NO_ORDER);
	// only the consuming side of a CTE counts
	EXPECT_EQ(PhysicalPlanGenerator::OrderPreservationRecursive(cte), OrderPreservationType::FIXED_ORDER);

	EXPECT_TRUE(PhysicalPlanGenerator::PreserveInsertionOrder(context, insertion));
	EXPECT_FALSE(PhysicalPlanGenerator::PreserveInsertionOrder(context, no_order_first));
	context.config.set_variables["preserve_insertion_order"] = Value::BOOLEAN(false);
	PhysicalPlanGenerator generator(context);
	EXPECT_FALSE(generator.PreserveInsertionOrder(insertion));
	EXPECT_TRUE(generator.PreserveInsertionOrder(fixed));
}

TEST_F(GeneratorTest, BatchIndexesNeedSeveralThreadsAndCapableSources) {
	PhysicalPlan plan(Allocator::DefaultAllocator());
	TestSourceOptions with_batches;
	with_batches.batch_index = true;
	TestSourceOptions without_batches;
	auto &capable = plan.Make<PassThroughOperator>(plan.Make<TestSource>(with_batches));
	auto &incapable = plan.Make<PassThroughOperator>(plan.Make<TestSource>(without_batches));
	PhysicalPlanGenerator generator(context);
	EXPECT_TRUE(generator.UseBatchIndex(capable));
	EXPECT_FALSE(generator.UseBatchIndex(incapable));
	database.SetThreads(1);
	EXPECT_FALSE(PhysicalPlanGenerator::UseBatchIndex(context, capable));
}

} // namespace

} // namespace vellum
