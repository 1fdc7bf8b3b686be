#include "../helpers/error_capture.hpp"
#include "cast_test_helpers.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/map_cast_info.hpp"
#include "vellum/function/function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using cast_test::FromText;
using cast_test::Render;

//! Marks every row with a constant so that a test can tell which cast ran.
template <int32_t MARK>
bool MarkingCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(result)[0] = MARK;
	return true;
}

BoundCastInfo Bind(CastFunctionSet &set, const LogicalType &source, const LogicalType &target) {
	GetCastFunctionInput input;
	return set.GetCastFunction(source, target, input);
}

TEST(CastFunctionSet, IdenticalTypesGetTheNoOpCastEvenWhenRegistered) {
	CastFunctionSet set;
	for (auto &type : {LogicalType::DECIMAL(18, 3), LogicalType::LIST(LogicalType::INTEGER)}) {
		set.RegisterCastFunction(type, type, BoundCastInfo(MarkingCast<1>), 0);
		EXPECT_EQ(Bind(set, type, type).function, DefaultCasts::NopCast);
	}
}

TEST(CastFunctionSet, WithoutRegistrationsEveryPairGoesToTheDefaults) {
	CastFunctionSet set;
	EXPECT_EQ(Bind(set, LogicalType::SQLNULL, LogicalType::INTEGER).function, NullTypeCast);
	EXPECT_EQ(Bind(set, LogicalTypeId::CHAR, LogicalType::INTEGER).function, DefaultCasts::TryVectorNullCast);
	EXPECT_NE(Bind(set, LogicalType::INTEGER, LogicalType::BIGINT).function, nullptr);
}

TEST(CastFunctionSet, RegisteredCastsComeBeforeTheDefaultOnes) {
	CastFunctionSet set;
	set.RegisterCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER, BoundCastInfo(MarkingCast<1>), 0);
	EXPECT_EQ(Bind(set, LogicalType::VARCHAR, LogicalType::INTEGER).function, MarkingCast<1>);
	// Other pairs still reach the defaults.
	auto source = FromText(LogicalType::VARCHAR, {"12"});
	Vector result(LogicalType::BIGINT);
	auto cast = Bind(set, LogicalType::VARCHAR, LogicalType::BIGINT);
	CastParameters parameters;
	EXPECT_TRUE(cast.function(source, result, 1, parameters));
	EXPECT_EQ(Render(result, 1), std::vector<std::string>({"12"}));
}

TEST(CastFunctionSet, FirstRegistrationOfAPairWins) {
	CastFunctionSet set;
	set.RegisterCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER, BoundCastInfo(MarkingCast<1>), 7);
	set.RegisterCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER, BoundCastInfo(MarkingCast<2>), 9);
	EXPECT_EQ(Bind(set, LogicalType::VARCHAR, LogicalType::INTEGER).function, MarkingCast<1>);
	EXPECT_EQ(set.ImplicitCastCost(nullptr, LogicalType::VARCHAR, LogicalType::INTEGER), 7);
}

TEST(CastFunctionSet, AnySourceServesIdsWithoutAnEntryOfTheirOwn) {
	CastFunctionSet set;
	auto target = LogicalType::UUID;
	set.RegisterCastFunction(LogicalType::ANY, target, BoundCastInfo(MarkingCast<1>), 5);
	EXPECT_EQ(Bind(set, LogicalType::INTEGER, target).function, MarkingCast<1>);
	EXPECT_EQ(Bind(set, LogicalType::DATE, target).function, MarkingCast<1>);
	// Parameterised ids look up their generic form, which is not ANY.
	for (auto &source : {LogicalType::DECIMAL(9, 2), LogicalType::LIST(LogicalType::INTEGER),
	                     LogicalType::STRUCT({{"a", LogicalType::INTEGER}}),
	                     LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER),
	                     LogicalType::ARRAY(LogicalType::INTEGER, optional_idx(3))}) {
		SCOPED_TRACE(source.ToString());
		EXPECT_NE(Bind(set, source, target).function, MarkingCast<1>);
	}
	// Once INTEGER has an entry of its own, ANY no longer serves it.
	set.RegisterCastFunction(LogicalType::INTEGER, LogicalType::DATE, BoundCastInfo(MarkingCast<2>), 0);
	EXPECT_NE(Bind(set, LogicalType::INTEGER, target).function, MarkingCast<1>);
	EXPECT_EQ(Bind(set, LogicalType::INTEGER, LogicalType::DATE).function, MarkingCast<2>);
}

TEST(CastFunctionSet, GenericKeysServeEveryInstanceOfTheirType) {
	CastFunctionSet set;
	set.RegisterCastFunction(LogicalType::LIST(LogicalType::ANY), LogicalType::VARCHAR, BoundCastInfo(MarkingCast<1>),
	                         0);
	set.RegisterCastFunction(LogicalType(LogicalTypeId::DECIMAL), LogicalType::VARCHAR, BoundCastInfo(MarkingCast<2>),
	                         0);
	set.RegisterCastFunction(LogicalType::STRUCT({{"any", LogicalType::ANY}}), LogicalType::VARCHAR,
	                         BoundCastInfo(MarkingCast<3>), 0);
	set.RegisterCastFunction(LogicalType::INTEGER, LogicalType::ANY, BoundCastInfo(MarkingCast<4>), 0);
	EXPECT_EQ(Bind(set, LogicalType::LIST(LogicalType::INTEGER), LogicalType::VARCHAR).function, MarkingCast<1>);
	EXPECT_EQ(Bind(set, LogicalType::LIST(LogicalType::VARCHAR), LogicalType::VARCHAR).function, MarkingCast<1>);
	EXPECT_EQ(Bind(set, LogicalType::DECIMAL(4, 1), LogicalType::VARCHAR).function, MarkingCast<2>);
	EXPECT_EQ(Bind(set, LogicalType::DECIMAL(38, 10), LogicalType::VARCHAR).function, MarkingCast<2>);
	EXPECT_EQ(Bind(set, LogicalType::STRUCT({{"x", LogicalType::DATE}}), LogicalType::VARCHAR).function,
	          MarkingCast<3>);
	// An ANY target serves targets whose id has no entry, but not parameterised ones.
	EXPECT_EQ(Bind(set, LogicalType::INTEGER, LogicalType::DATE).function, MarkingCast<4>);
	EXPECT_NE(Bind(set, LogicalType::INTEGER, LogicalType::DECIMAL(9, 2)).function, MarkingCast<4>);
}

TEST(CastFunctionSet, MapKeysMatchByKeyAndValueType) {
	struct Case {
		LogicalType registered;
		bool matches;
	};
	std::vector<Case> cases = {
	    {LogicalType::MAP(LogicalType::ANY, LogicalType::ANY), true},
	    {LogicalType::MAP(LogicalType::VARCHAR, LogicalType::ANY), true},
	    {LogicalType::MAP(LogicalType::ANY, LogicalType::INTEGER), true},
	    {LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER), true},
	    {LogicalType::MAP(LogicalType::INTEGER, LogicalType::ANY), false},
	};
	auto source = LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER);
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.registered.ToString());
		CastFunctionSet set;
		set.RegisterCastFunction(test_case.registered, LogicalType::VARCHAR, BoundCastInfo(MarkingCast<1>), 0);
		EXPECT_EQ(Bind(set, source, LogicalType::VARCHAR).function == MarkingCast<1>, test_case.matches);
	}
}

BoundCastInfo DecliningBind(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	return nullptr;
}

//! Binds the cast of the child pair INTEGER -> BIGINT through the same set.
BoundCastInfo ChildBindingBind(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	auto child = input.GetCastFunction(LogicalType::VARCHAR, LogicalType::BIGINT);
	return child.function;
}

TEST(CastFunctionSet, RegisteredBindFunctions) {
	CastFunctionSet set;
	// A bind function that declines hands the pair to the defaults.
	set.RegisterCastFunction(LogicalType::INTEGER, LogicalType::BIGINT, DecliningBind, 3);
	auto cast = Bind(set, LogicalType::INTEGER, LogicalType::BIGINT);
	EXPECT_NE(cast.function, nullptr);
	// ... but its registered cost still counts.
	EXPECT_EQ(set.ImplicitCastCost(nullptr, LogicalType::INTEGER, LogicalType::BIGINT), 3);

	// A child cast bound through the input sees the registered casts too.
	set.RegisterCastFunction(LogicalType::VARCHAR, LogicalType::BIGINT, BoundCastInfo(MarkingCast<5>), 0);
	set.RegisterCastFunction(LogicalType::DATE, LogicalType::BIGINT, ChildBindingBind, 0);
	EXPECT_EQ(Bind(set, LogicalType::DATE, LogicalType::BIGINT).function, MarkingCast<5>);
}

TEST(CastFunctionSet, RegisteredCastLookupNeedsItsMap) {
	CastFunctionSet set;
	BindCastInput input(set, nullptr, nullptr);
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&]() { MapCastFunction(input, LogicalType::INTEGER, LogicalType::BIGINT); }),
	    "Attempting to dereference an optional pointer that is not set");
}

struct CountingCastData : public BoundCastData {
	explicit CountingCastData(int32_t value_p) : value(value_p) {}
	int32_t value;
	unique_ptr<BoundCastData> Copy() const override { return make_uniq<CountingCastData>(value + 1); }
};

struct MarkState : public FunctionLocalState {
	int32_t value = 0;
};

unique_ptr<FunctionLocalState> InitMarkState(CastLocalStateParameters &parameters) {
	auto state = make_uniq<MarkState>();
	state->value = parameters.bound_data->Cast<CountingCastData>().value * 100;
	return std::move(state);
}

//! Writes the bound data's value plus the local state's value.
bool DataCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	auto &data = parameters.bound_data->Cast<CountingCastData>();
	auto &state = parameters.cast_state->Cast<MarkState>();
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(result)[0] = data.value + state.value;
	return true;
}

TEST(CastFunctionSet, StoredCastsAreHandedOutAsDeepCopies) {
	CastFunctionSet set;
	set.RegisterCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER,
	                         BoundCastInfo(DataCast, make_uniq<CountingCastData>(1), InitMarkState), 0);
	auto first = Bind(set, LogicalType::VARCHAR, LogicalType::INTEGER);
	auto second = Bind(set, LogicalType::VARCHAR, LogicalType::INTEGER);
	ASSERT_TRUE(first.bound_data);
	EXPECT_NE(first.bound_data.get(), second.bound_data.get());
	EXPECT_EQ(first.bound_data->Cast<CountingCastData>().value, 2);
	EXPECT_EQ(first.init_local_state, InitMarkState);
	auto copy = first.Copy();
	EXPECT_EQ(copy.bound_data->Cast<CountingCastData>().value, 3);

	// A vector cast creates the local state and passes data and state to the cast.
	auto source = FromText(LogicalType::VARCHAR, {"x"});
	Vector result(LogicalType::INTEGER);
	GetCastFunctionInput input;
	EXPECT_TRUE(VectorOperations::TryCast(set, input, source, result, 1, nullptr));
	EXPECT_EQ(ConstantVector::GetData<int32_t>(result)[0], 2 + 200);
}

TEST(CastFunctionSet, DatabaseOwnsItsSet) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	auto &set = CastFunctionSet::Get(context);
	EXPECT_EQ(&set, &CastFunctionSet::Get(*db));
	EXPECT_EQ(&set, &db->config.GetCastFunctions());
	set.RegisterCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER, BoundCastInfo(MarkingCast<7>), 0);

	// The context's casts see the registration, the default casts never do.
	auto source = FromText(LogicalType::VARCHAR, {"12"});
	Vector registered(LogicalType::INTEGER);
	VectorOperations::Cast(context, source, registered, 1);
	EXPECT_EQ(ConstantVector::GetData<int32_t>(registered)[0], 7);
	Vector built_in(LogicalType::INTEGER);
	VectorOperations::DefaultCast(source, built_in, 1);
	EXPECT_EQ(Render(built_in, 1), std::vector<std::string>({"12"}));
}

} // namespace
} // namespace vellum
