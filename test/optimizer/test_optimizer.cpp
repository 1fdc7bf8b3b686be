#include "../planner/planner_test_helpers.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/metrics_utils.hpp"
#include "vellum/main/settings.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! What the callbacks and the test rule saw, in order.
vector<std::string> &Log() {
	static vector<std::string> log;
	return log;
}

struct NamedInfo : public OptimizerExtensionInfo {
	explicit NamedInfo(std::string name) : name(std::move(name)) {}
	std::string name;
};

void PreOptimize(OptimizerExtensionInput &input, unique_ptr<LogicalOperator> &plan) {
	Log().push_back(static_cast<NamedInfo &>(*input.info).name + " pre");
}

void Optimize(OptimizerExtensionInput &input, unique_ptr<LogicalOperator> &plan) {
	Log().push_back(static_cast<NamedInfo &>(*input.info).name + " optimize");
}

//! Records every expression it is offered at the root of a slot; changes nothing.
class LoggingRule : public Rule {
public:
	explicit LoggingRule(ExpressionRewriter &rewriter) : Rule(rewriter) { root = make_uniq<ExpressionMatcher>(); }

	unique_ptr<Expression> Apply(LogicalOperator &op, vector<reference<Expression>> &bindings, bool &changes_made,
	                             bool is_root) override {
		if (is_root) {
			Log().push_back("rewrite " + bindings[0].get().ToString());
		}
		return nullptr;
	}
};

//! A leaf of an arbitrary operator type.
class KindLeaf : public LogicalOperator {
public:
	explicit KindLeaf(LogicalOperatorType type) : LogicalOperator(type) {}
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override {}
};

class OptimizerTest : public ::testing::Test {
protected:
	OptimizerTest() : context(make_shared_ptr<ClientContext>(database.db)), binder(Binder::CreateBinder(*context)) {
		Log().clear();
	}
	~OptimizerTest() override { DBConfig::GetConfig(*context).optimizer_extensions.clear(); }

	void Disable(const std::string &names) {
		DisabledOptimizersSetting::SetGlobal(nullptr, DBConfig::GetConfig(*context), Value(names));
	}

	unique_ptr<LogicalOperator> Projection() {
		vector<unique_ptr<Expression>> list;
		list.push_back(Int(42));
		auto result = make_uniq<LogicalProjection>(1, std::move(list));
		// a real dummy scan: the join-order pass reads the operator of that type as one
		result->AddChild(make_uniq<LogicalDummyScan>(0));
		return std::move(result);
	}

	unique_ptr<LogicalOperator> Run(unique_ptr<LogicalOperator> plan) {
		Optimizer optimizer(*binder, *context);
		optimizer.rewriter.rules.push_back(make_uniq<LoggingRule>(optimizer.rewriter));
		return optimizer.Optimize(std::move(plan));
	}

	void Register(const std::string &name, bool with_pre) {
		OptimizerExtension extension;
		extension.optimize_function = Optimize;
		extension.pre_optimize_function = with_pre ? PreOptimize : nullptr;
		extension.optimizer_info = make_shared_ptr<NamedInfo>(name);
		DBConfig::GetConfig(*context).optimizer_extensions.push_back(std::move(extension));
	}

	TestDatabase database;
	shared_ptr<ClientContext> context;
	shared_ptr<Binder> binder;
};

} // namespace

TEST_F(OptimizerTest, ExtensionsRunAroundTheBuiltInPasses) {
	Register("A", true);
	Register("B", true);
	auto plan = Run(Projection());
	ASSERT_NE(plan, nullptr);
	EXPECT_EQ(Log(), (vector<std::string> {"A pre", "B pre", "rewrite 42", "A optimize", "B optimize"}));

	Log().clear();
	Disable("extension");
	Run(Projection());
	EXPECT_EQ(Log(), (vector<std::string> {"rewrite 42"}));

	Log().clear();
	Disable("expression_rewriter");
	Run(Projection());
	EXPECT_EQ(Log(), (vector<std::string> {"A pre", "B pre", "A optimize", "B optimize"}));
}

TEST_F(OptimizerTest, StatementsWithoutAQueryRunNoBuiltInPass) {
	Register("A", false);
	for (auto type : {LogicalOperatorType::LOGICAL_PRAGMA, LogicalOperatorType::LOGICAL_SET,
	                  LogicalOperatorType::LOGICAL_TRANSACTION, LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR}) {
		SCOPED_TRACE(EnumUtil::ToChars<LogicalOperatorType>(type));
		Log().clear();
		Run(make_uniq<KindLeaf>(type));
		EXPECT_EQ(Log(), (vector<std::string> {"A optimize"}));
	}
	// with a query below, the passes run
	Log().clear();
	auto extension_over_query = make_uniq<KindLeaf>(LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR);
	extension_over_query->AddChild(Projection());
	Run(std::move(extension_over_query));
	EXPECT_EQ(Log(), (vector<std::string> {"rewrite 42", "A optimize"}));

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Run(nullptr); }), "Optimizer called with an empty plan");
}

TEST_F(OptimizerTest, DisabledOptimizersSettingParsesNames) {
	auto &config = DBConfig::GetConfig(*context);
	Disable(" Filter_Pushdown,,expression_rewriter ");
	EXPECT_TRUE(Optimizer::OptimizerDisabled(*context, OptimizerType::FILTER_PUSHDOWN));
	EXPECT_TRUE(Optimizer::OptimizerDisabled(*context, OptimizerType::EXPRESSION_REWRITER));
	EXPECT_FALSE(Optimizer::OptimizerDisabled(*context, OptimizerType::JOIN_ORDER));
	EXPECT_EQ(DisabledOptimizersSetting::GetSetting(*context).ToString(), "expression_rewriter,filter_pushdown");

	auto message = ErrorMessage<ParserException>([&]() { Disable("join_order,filter_pushdwn"); });
	EXPECT_EQ(message, "Optimizer type \"filter_pushdwn\" not recognized\n\nCandidate optimizers: \"filter_pushdown\"");
	// a bad list leaves the set as it was
	EXPECT_EQ(config.options.disabled_optimizers.size(), 2u);
	EXPECT_FALSE(Optimizer::OptimizerDisabled(*context, OptimizerType::JOIN_ORDER));

	DisabledOptimizersSetting::ResetGlobal(nullptr, config);
	EXPECT_TRUE(config.options.disabled_optimizers.empty());
	EXPECT_EQ(DisabledOptimizersSetting::GetSetting(*context).ToString(), "");
}

TEST(OptimizerTypes, NamesAndMetricsFollowThePassTable) {
	auto names = ListAllOptimizers();
	ASSERT_EQ(names.size(), 28u);
	EXPECT_EQ(names.front(), "expression_rewriter");
	EXPECT_EQ(names[15], "limit_pushdown");
	EXPECT_EQ(names[16], "top_n");
	EXPECT_EQ(names[17], "build_side_probe_side");
	EXPECT_EQ(names.back(), "cte_inlining");
	for (auto &name : names) {
		EXPECT_EQ(OptimizerTypeToString(OptimizerTypeFromString(name)), name);
	}
	EXPECT_EQ(MetricsUtils::GetOptimizerMetricByType(OptimizerType::EXPRESSION_REWRITER),
	          MetricsType::OPTIMIZER_EXPRESSION_REWRITER);
	EXPECT_EQ(MetricsUtils::GetOptimizerMetricByType(OptimizerType::TOP_N), MetricsType::OPTIMIZER_TOP_N);
	EXPECT_EQ(MetricsUtils::GetOptimizerMetricByType(OptimizerType::CTE_INLINING),
	          MetricsType::OPTIMIZER_CTE_INLINING);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { MetricsUtils::GetOptimizerMetricByType(OptimizerType::INVALID); }),
	          "OptimizerType INVALID cannot be converted to a MetricsType");
}

} // namespace vellum
