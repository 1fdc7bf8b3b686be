#include "planner_test_helpers.hpp"

#include "vellum/common/render_tree.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! A leaf that uses every default of the base.
class PlainLeaf : public LogicalOperator {
public:
	explicit PlainLeaf(LogicalOperatorType type = LogicalOperatorType::LOGICAL_DUMMY_SCAN) : LogicalOperator(type) {}

protected:
	void ResolveTypes() override { types.emplace_back(LogicalType::INTEGER); }
};

class LogicalOperatorTest : public ::testing::Test {
protected:
	LogicalOperatorTest() : context(database.db) {}

	TestDatabase database;
	ClientContext context;
};

} // namespace

TEST_F(LogicalOperatorTest, EstimatesAreCachedMaximaOfTheChildren) {
	PlainLeaf leaf;
	EXPECT_EQ(leaf.EstimateCardinality(context), 0u);
	EXPECT_TRUE(leaf.has_estimated_cardinality);

	PlainLeaf parent(LogicalOperatorType::LOGICAL_FILTER);
	parent.AddChild(make_uniq<TestLeaf>(0, vector<LogicalType>{LogicalType::INTEGER}, 5));
	parent.AddChild(make_uniq<TestLeaf>(1, vector<LogicalType>{LogicalType::INTEGER}, 7));
	EXPECT_EQ(parent.EstimateCardinality(context), 7u);
	parent.SetEstimatedCardinality(3);
	EXPECT_EQ(parent.EstimateCardinality(context), 3u);

	PlainLeaf broken;
	broken.children.push_back(nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { broken.EstimateCardinality(context); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST_F(LogicalOperatorTest, ParametersListExpressionsThenTheEstimate) {
	PlainLeaf leaf;
	auto params = leaf.ParamsToString();
	ASSERT_EQ(params.size(), 1u);
	EXPECT_EQ(params.begin()->first, "Expressions");
	EXPECT_EQ(params.begin()->second, "");

	leaf.expressions.push_back(Int(1));
	auto named = Int(2);
	named->alias = "two";
	leaf.expressions.push_back(std::move(named));
	leaf.SetEstimatedCardinality(12);
	params = leaf.ParamsToString();
	vector<std::pair<std::string, std::string>> entries(params.begin(), params.end());
	EXPECT_EQ(entries, (vector<std::pair<std::string, std::string>>{{"Expressions", "1\ntwo"},
	                                                                {"__estimated_cardinality__", "12"}}));
	EXPECT_EQ(leaf.GetName(), "DUMMY_SCAN");
}

TEST_F(LogicalOperatorTest, BindingHelpers) {
	auto generated = LogicalOperator::GenerateColumnBindings(4, 3);
	EXPECT_EQ(LogicalOperator::ColumnBindingsToString(generated), "{#[4.0], #[4.1], #[4.2]}");
	EXPECT_EQ(LogicalOperator::ColumnBindingsToString({}), "{}");
	EXPECT_TRUE(LogicalOperator::GenerateColumnBindings(4, 0).empty());
	EXPECT_EQ(LogicalOperator::ColumnBindingsToString(LogicalOperator::MapBindings(generated, {2, 0})),
	          "{#[4.2], #[4.0]}");
	EXPECT_EQ(LogicalOperator::MapBindings(generated, {}), generated);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { LogicalOperator::MapBindings(generated, {3}); }),
	          "Attempted to access index 3 within vector of size 3");
	auto types = LogicalOperator::MapTypes({LogicalType::INTEGER, LogicalType::VARCHAR}, {1});
	EXPECT_EQ(types, (vector<LogicalType>{LogicalType::VARCHAR}));
}

TEST_F(LogicalOperatorTest, SerializationSupportIsAskedOfTheWholeTree) {
	vector<unique_ptr<Expression>> list;
	list.push_back(Int(1));
	LogicalProjection top(1, std::move(list));
	auto middle = make_uniq<LogicalFilter>();
	auto bottom = make_uniq<LogicalFilter>();
	bottom->AddChild(make_uniq<TestLeaf>(0, vector<LogicalType>{LogicalType::INTEGER}));
	middle->AddChild(std::move(bottom));
	top.AddChild(std::move(middle));
	EXPECT_FALSE(OperatorSupportsSerialization(top));
	top.children[0]->children[0]->children.clear();
	EXPECT_TRUE(OperatorSupportsSerialization(top));
}

TEST_F(LogicalOperatorTest, RenderTreeLaysPlansOutOnAGrid) {
	// R(A, B(C, D))
	PlainLeaf root(LogicalOperatorType::LOGICAL_PROJECTION);
	root.AddChild(make_uniq<PlainLeaf>(LogicalOperatorType::LOGICAL_GET));
	auto b = make_uniq<PlainLeaf>(LogicalOperatorType::LOGICAL_FILTER);
	b->AddChild(make_uniq<PlainLeaf>(LogicalOperatorType::LOGICAL_GET));
	b->AddChild(make_uniq<PlainLeaf>(LogicalOperatorType::LOGICAL_DUMMY_SCAN));
	root.AddChild(std::move(b));
	auto tree = RenderTree::CreateRenderTree(root);
	EXPECT_EQ(tree->width, 3u);
	EXPECT_EQ(tree->height, 3u);
	EXPECT_EQ(tree->GetNode(0, 0)->name, "PROJECTION");
	EXPECT_EQ(tree->GetNode(0, 1)->name, "GET");
	EXPECT_EQ(tree->GetNode(1, 1)->name, "FILTER");
	EXPECT_EQ(tree->GetNode(2, 2)->name, "DUMMY_SCAN");
	EXPECT_FALSE(tree->HasNode(1, 0));
	EXPECT_FALSE(tree->HasNode(0, 2));
	EXPECT_FALSE(tree->HasNode(0, 3));
	EXPECT_EQ(tree->GetNode(3, 0), nullptr);
	ASSERT_EQ(tree->GetNode(1, 1)->child_cells.size(), 2u);
	EXPECT_EQ(tree->GetNode(1, 1)->child_cells[1].x, 2u);

	// statistic keys become labels, the first of two colliding lines wins
	root.SetEstimatedCardinality(5);
	tree = RenderTree::CreateRenderTree(root);
	tree->GetNode(0, 0)->details["Estimated Cardinality"] = "shadowed";
	tree->SanitizeKeyNames();
	auto &details = tree->GetNode(0, 0)->details;
	EXPECT_EQ(details.find("Estimated Cardinality")->second, "5");
	EXPECT_EQ(details.size(), 2u);
}

TEST_F(LogicalOperatorTest, TextRenderingIsNotBuiltYet) {
	PlainLeaf leaf;
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { leaf.ToString(); }),
	          "Rendering plans as DEFAULT is not implemented yet");
}

TEST_F(LogicalOperatorTest, CopyIsASerializationRoundTrip) {
	auto filter = make_uniq<LogicalFilter>(And(Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(2, 0), Int(10)),
	                                           Op(ExpressionType::OPERATOR_IS_NOT_NULL, ColumnRef(2, 1))));
	filter->projection_map = {1};
	vector<unique_ptr<Expression>> list;
	list.push_back(make_uniq<BoundReferenceExpression>("r", LogicalType::INTEGER, 0));
	LogicalProjection projection(7, std::move(list));
	projection.AddChild(std::move(filter));

	auto copy = projection.Copy(context);
	auto &copied_projection = copy->Cast<LogicalProjection>();
	EXPECT_EQ(copied_projection.table_index, 7u);
	EXPECT_TRUE(copied_projection.expressions[0]->Equals(*projection.expressions[0]));
	EXPECT_NE(copied_projection.expressions[0].get(), projection.expressions[0].get());
	auto &copied_filter = copy->children[0]->Cast<LogicalFilter>();
	EXPECT_EQ(copied_filter.projection_map, (vector<idx_t>{1}));
	ASSERT_EQ(copied_filter.expressions.size(), 2u);
	EXPECT_TRUE(Expression::ListEquals(copied_filter.expressions, projection.children[0]->expressions));

	// a part that cannot be written makes the copy fail, naming the reason
	projection.expressions.push_back(
	    make_uniq<BoundFunctionExpression>(LogicalType::INTEGER, ScalarFunction("f", {}, LogicalType::INTEGER, nullptr),
	                                       vector<unique_ptr<Expression>>(), nullptr));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { projection.Copy(context); }),
	          "Logical Operator Copy requires the logical operator and all of its children to be serializable: "
	          "Serializing the function expression \"f\" is not implemented yet");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { projection.Cast<LogicalFilter>(); }),
	          "Failed to cast logical operator to type - logical operator type mismatch");
}

TEST_F(LogicalOperatorTest, VisitorReplacesExpressionsWithoutVisitingReplacements) {
	class ColumnReplacer : public LogicalOperatorVisitor {
	public:
		idx_t replaced = 0;
		idx_t constants = 0;

	protected:
		unique_ptr<Expression> VisitReplace(BoundColumnRefExpression &expr, unique_ptr<Expression> *expr_ptr) override {
			replaced++;
			// a replacement holding a column reference shows that replacements are not visited
			return Op(ExpressionType::OPERATOR_IS_NULL, ColumnRef(9, 9));
		}
		unique_ptr<Expression> VisitReplace(BoundConstantExpression &expr, unique_ptr<Expression> *expr_ptr) override {
			constants++;
			return nullptr;
		}
	};
	LogicalFilter filter(And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)),
	                         Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), Int(2))));
	filter.AddChild(make_uniq<TestLeaf>(0, vector<LogicalType>{LogicalType::INTEGER, LogicalType::INTEGER}));
	ColumnReplacer replacer;
	replacer.VisitOperator(filter);
	EXPECT_EQ(replacer.replaced, 2u);
	EXPECT_EQ(replacer.constants, 2u);
	EXPECT_EQ(filter.expressions[0]->ToString(), "((#[9.9] IS NULL) = 1)");
}

TEST_F(LogicalOperatorTest, ProjectionMapsFollowTheirChildsBindings) {
	class DropFirstColumn : public LogicalOperatorVisitor {
	public:
		void VisitOperator(LogicalOperator &op) override {
			if (op.type == LogicalOperatorType::LOGICAL_DUMMY_SCAN) {
				op.Cast<TestLeaf>().drop_first_column = true;
			}
			LogicalOperatorVisitor::VisitOperator(op);
		}
	};
	auto leaf_types = vector<LogicalType>{LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER};

	// the mapped columns 1 and 2 moved to 0 and 1
	LogicalFilter moved;
	moved.projection_map = {2, 1};
	moved.AddChild(make_uniq<TestLeaf>(0, leaf_types));
	DropFirstColumn visitor;
	visitor.VisitOperator(moved);
	EXPECT_EQ(moved.projection_map, (vector<idx_t>{1, 0}));

	// a mapped column disappeared: the map empties and everything passes
	LogicalOrder lost({});
	lost.projections = {0, 2};
	lost.AddChild(make_uniq<TestLeaf>(0, leaf_types));
	visitor.VisitOperator(lost);
	EXPECT_TRUE(lost.projections.empty());

	// unchanged bindings keep the map as it is
	LogicalFilter unchanged;
	unchanged.projection_map = {1};
	unchanged.AddChild(make_uniq<TestLeaf>(0, leaf_types));
	LogicalOperatorVisitor plain;
	plain.VisitOperator(unchanged);
	EXPECT_EQ(unchanged.projection_map, (vector<idx_t>{1}));
}

} // namespace vellum
