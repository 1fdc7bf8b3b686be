#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast_rules.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

constexpr int64_t OLD_CAST_COST = 10000000000;

TEST(ImplicitCastCost, BuiltInRulesWithoutRegistrations) {
	CastFunctionSet set;
	struct Case {
		LogicalType source;
		LogicalType target;
	};
	std::vector<Case> cases = {
	    {LogicalType::INTEGER, LogicalType::BIGINT},  {LogicalType::INTEGER, LogicalType::VARCHAR},
	    {LogicalType::VARCHAR, LogicalType::INTEGER}, {LogicalType::DATE, LogicalType::TIMESTAMP},
	    {LogicalType::BLOB, LogicalType::VARCHAR},    {LogicalType::DOUBLE, LogicalType::INTEGER},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.source.ToString() + " -> " + test_case.target.ToString());
		EXPECT_EQ(set.ImplicitCastCost(nullptr, test_case.source, test_case.target),
		          CastRules::ImplicitCast(test_case.source, test_case.target));
	}
}

TEST(ImplicitCastCost, RegisteredCostsDecideAlone) {
	CastFunctionSet set;
	auto target = LogicalType::UUID;
	set.RegisterCastFunction(LogicalType::ANY, target, BoundCastInfo(DefaultCasts::ReinterpretCast), 5);
	EXPECT_EQ(set.ImplicitCastCost(nullptr, LogicalType::INTEGER, target), 5);

	// A negative registered cost forbids a cast the built-in rules would allow.
	CastFunctionSet forbidding;
	ASSERT_GE(CastRules::ImplicitCast(LogicalType::INTEGER, LogicalType::BIGINT), 0);
	forbidding.RegisterCastFunction(LogicalType::INTEGER, LogicalType::BIGINT,
	                                BoundCastInfo(DefaultCasts::ReinterpretCast), -1);
	EXPECT_EQ(forbidding.ImplicitCastCost(nullptr, LogicalType::INTEGER, LogicalType::BIGINT), -1);
}

TEST(ImplicitCastCost, OldImplicitCastingOnlyOpensConversionsIntoVarchar) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	ClientContext other_connection(db);
	auto rule_cost = CastRules::ImplicitCast(LogicalType::INTEGER, LogicalType::VARCHAR);
	ASSERT_LT(rule_cost, 0);

	// Off by default.
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(context, LogicalType::INTEGER, LogicalType::VARCHAR), rule_cost);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(*db, LogicalType::INTEGER, LogicalType::VARCHAR), rule_cost);

	// On for one connection: that connection only.
	context.config.set_variables["old_implicit_casting"] = Value::BOOLEAN(true);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(context, LogicalType::INTEGER, LogicalType::VARCHAR), OLD_CAST_COST);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(other_connection, LogicalType::INTEGER, LogicalType::VARCHAR),
	          rule_cost);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(*db, LogicalType::INTEGER, LogicalType::VARCHAR), rule_cost);
	// BLOB stays refused; conversions out of VARCHAR are untouched.
	EXPECT_LT(CastFunctionSet::ImplicitCastCost(context, LogicalType::BLOB, LogicalType::VARCHAR), 0);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(context, LogicalType::VARCHAR, LogicalType::INTEGER),
	          CastRules::ImplicitCast(LogicalType::VARCHAR, LogicalType::INTEGER));

	// On for the database, as text the way a setting is stored before it is converted.
	db->config.options.set_variables["old_implicit_casting"] = Value("true");
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(*db, LogicalType::INTEGER, LogicalType::VARCHAR), OLD_CAST_COST);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(other_connection, LogicalType::INTEGER, LogicalType::VARCHAR),
	          OLD_CAST_COST);
	// The connection's own value wins over the database's.
	context.config.set_variables["old_implicit_casting"] = Value::BOOLEAN(false);
	EXPECT_EQ(CastFunctionSet::ImplicitCastCost(context, LogicalType::INTEGER, LogicalType::VARCHAR), rule_cost);
}

TEST(ImplicitCastCost, SetWithoutConfigurationNeverReadsTheSetting) {
	CastFunctionSet set;
	EXPECT_EQ(set.ImplicitCastCost(nullptr, LogicalType::INTEGER, LogicalType::VARCHAR),
	          CastRules::ImplicitCast(LogicalType::INTEGER, LogicalType::VARCHAR));
}

} // namespace
} // namespace vellum
