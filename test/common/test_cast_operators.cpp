#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum//common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"
#include "vellum/planner/expression.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace vellum;

namespace {

constexpr double TWO_TO_63 = 9223372036854775808.0;
constexpr double TWO_TO_64 = 18446744073709551616.0;
constexpr double TWO_TO_127 = 170141183460469231731687303715884105728.0;
constexpr double TWO_TO_128 = 340282366920938463463374607431768211456.0;

const hugeint_t HUGEINT_MAX(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max());
const hugeint_t HUGEINT_MIN(std::numeric_limits<int64_t>::min(), 0);
const uhugeint_t UHUGEINT_MAX(std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max());

template <class SRC, class DST>
struct NumericCase {
	SRC input;
	bool ok;
	DST expected;
};

template <class SRC, class DST>
void CheckNumericCases(const std::vector<NumericCase<SRC, DST>> &cases) {
	for (size_t i = 0; i < cases.size(); i++) {
		auto &test_case = cases[i];
		SCOPED_TRACE("case " + std::to_string(i));
		DST result{};
		bool ok = TryCast::Operation<SRC, DST>(test_case.input, result);
		ASSERT_EQ(ok, test_case.ok);
		if (ok) {
			EXPECT_TRUE(result == test_case.expected);
		}
	}
}

} // namespace

TEST(NumericTryCast, CheckedNarrowingBetweenIntegers) {
	CheckNumericCases<int16_t, int8_t>({{127, true, 127}, {128, false, 0}, {-128, true, -128}, {-129, false, 0}});
	CheckNumericCases<int32_t, uint8_t>({{-1, false, 0}, {255, true, 255}, {256, false, 0}});
	CheckNumericCases<uint64_t, int32_t>({{2147483647ULL, true, 2147483647}, {2147483648ULL, false, 0}});
	CheckNumericCases<uint64_t, int64_t>(
	    {{9223372036854775807ULL, true, 9223372036854775807LL}, {9223372036854775808ULL, false, 0}});
	CheckNumericCases<int64_t, uint32_t>({{4294967295LL, true, 4294967295u}, {4294967296LL, false, 0}});
	CheckNumericCases<uint32_t, int32_t>({{2147483647u, true, 2147483647}, {4294967295u, false, 0}});
	CheckNumericCases<uint16_t, uint8_t>({{255, true, 255}, {256, false, 0}});
	CheckNumericCases<int64_t, int16_t>(
	    {{-32768, true, -32768}, {-32769, false, 0}, {std::numeric_limits<int64_t>::min(), false, 0}});
}

TEST(NumericTryCast, WideningAndSignChanges) {
	CheckNumericCases<int8_t, int64_t>({{-128, true, -128}});
	CheckNumericCases<uint32_t, int64_t>({{4294967295u, true, 4294967295LL}});
	CheckNumericCases<int8_t, uint64_t>({{-1, false, 0}, {5, true, 5}});
	CheckNumericCases<int32_t, uint32_t>({{-1, false, 0}, {2147483647, true, 2147483647u}});
	CheckNumericCases<int64_t, hugeint_t>({{-1, true, hugeint_t(-1)}});
	CheckNumericCases<uint64_t, hugeint_t>(
	    {{std::numeric_limits<uint64_t>::max(), true, hugeint_t(0, std::numeric_limits<uint64_t>::max())}});
	CheckNumericCases<int16_t, uhugeint_t>({{-1, false, uhugeint_t(0)}, {7, true, uhugeint_t(7)}});
}

TEST(NumericTryCast, HundredTwentyEightBitSources) {
	CheckNumericCases<uhugeint_t, hugeint_t>({
	    {uhugeint_t(static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), std::numeric_limits<uint64_t>::max()),
	     true, HUGEINT_MAX},
	    {uhugeint_t(static_cast<uint64_t>(1) << 63, 0), false, hugeint_t(0)},
	});
	CheckNumericCases<hugeint_t, uhugeint_t>(
	    {{hugeint_t(-1), false, uhugeint_t(0)}, {hugeint_t(5), true, uhugeint_t(5)}});
	CheckNumericCases<hugeint_t, int8_t>({{hugeint_t(-128), true, -128},
	                                      {hugeint_t(127), true, 127},
	                                      {hugeint_t(128), false, 0},
	                                      {hugeint_t(-129), false, 0}});
	CheckNumericCases<hugeint_t, int64_t>(
	    {{hugeint_t(std::numeric_limits<int64_t>::min()), true, std::numeric_limits<int64_t>::min()},
	     {hugeint_t(0, static_cast<uint64_t>(1) << 63), false, 0}});
	CheckNumericCases<hugeint_t, uint64_t>(
	    {{hugeint_t(0, std::numeric_limits<uint64_t>::max()), true, std::numeric_limits<uint64_t>::max()},
	     {hugeint_t(1, 0), false, 0},
	     {hugeint_t(-1), false, 0}});
	CheckNumericCases<uhugeint_t, uint64_t>({{uhugeint_t(1, 0), false, 0}, {uhugeint_t(9), true, 9}});
	CheckNumericCases<hugeint_t, double>({{hugeint_t(-1), true, -1.0}, {hugeint_t(-1, 0), true, -TWO_TO_64}});
	CheckNumericCases<uhugeint_t, double>({{UHUGEINT_MAX, true, TWO_TO_128}});
}

TEST(NumericTryCast, BooleanSourcesAndTargets) {
	CheckNumericCases<bool, int32_t>({{true, true, 1}, {false, true, 0}});
	CheckNumericCases<bool, double>({{true, true, 1.0}});
	CheckNumericCases<bool, hugeint_t>({{true, true, hugeint_t(1)}});
	CheckNumericCases<double, bool>({{0.0, true, false},
	                                 {-0.0, true, false},
	                                 {std::nan(""), true, true},
	                                 {1e-300, true, true},
	                                 {-2.0, true, true}});
	CheckNumericCases<hugeint_t, bool>({{hugeint_t(1, 0), true, true}, {hugeint_t(0), true, false}});
	CheckNumericCases<int8_t, bool>({{-1, true, true}, {0, true, false}});
}

TEST(NumericTryCast, FloatingPointToIntegerRoundsToNearestEven) {
	CheckNumericCases<double, int32_t>({{2.5, true, 2}, {3.5, true, 4}, {-2.5, true, -2}, {-0.4, true, 0}});
	CheckNumericCases<double, int8_t>(
	    {{127.4, true, 127}, {127.5, false, 0}, {-128.0, true, -128}, {-128.4, false, 0}, {-127.5, true, -128}});
	CheckNumericCases<double, uint8_t>({{-0.0, true, 0}, {-0.4, false, 0}, {255.49, true, 255}, {255.5, false, 0}});
	CheckNumericCases<double, uint32_t>({{4294967295.5, false, 0}, {4294967294.5, true, 4294967294u}});
	CheckNumericCases<double, int64_t>(
	    {{9223372036854775807.0, false, 0}, {-TWO_TO_63, true, std::numeric_limits<int64_t>::min()}});
	CheckNumericCases<double, uint64_t>({{TWO_TO_64, false, 0}, {TWO_TO_63, true, 9223372036854775808ULL}});
	CheckNumericCases<float, int16_t>({{32767.4f, true, 32767}, {-32768.0f, true, -32768}, {32768.0f, false, 0}});
	CheckNumericCases<float, int64_t>({{9.2233720e18f, false, 0}});
}

TEST(NumericTryCast, NonFiniteValuesNeverBecomeIntegers) {
	double specials[] = {std::nan(""), std::numeric_limits<double>::infinity(),
	                     -std::numeric_limits<double>::infinity()};
	for (auto value : specials) {
		int8_t i8;
		int64_t i64;
		uint64_t u64;
		hugeint_t h;
		uhugeint_t uh;
		EXPECT_FALSE(TryCast::Operation(value, i8));
		EXPECT_FALSE(TryCast::Operation(value, i64));
		EXPECT_FALSE(TryCast::Operation(value, u64));
		EXPECT_FALSE(TryCast::Operation(value, h));
		EXPECT_FALSE(TryCast::Operation(value, uh));
		EXPECT_FALSE(TryCast::Operation(static_cast<float>(value), i8));
	}
}

TEST(NumericTryCast, FloatingPointTo128BitRoundsFirst) {
	CheckNumericCases<double, hugeint_t>(
	    {{-TWO_TO_127, false, hugeint_t(0)}, {2.5, true, hugeint_t(2)}, {-3.5, true, hugeint_t(-4)}});
	hugeint_t large;
	ASSERT_TRUE(TryCast::Operation(1e38, large));
	double back;
	ASSERT_TRUE(Hugeint::TryCast<double>(large, back));
	EXPECT_EQ(back, 1e38);
	CheckNumericCases<double, uhugeint_t>({{-0.0, true, uhugeint_t(0)},
	                                       {-0.4, true, uhugeint_t(0)},
	                                       {-0.6, false, uhugeint_t(0)},
	                                       {TWO_TO_128, false, uhugeint_t(0)},
	                                       {TWO_TO_64, true, uhugeint_t(1, 0)}});
	CheckNumericCases<float, hugeint_t>({{0.5f, true, hugeint_t(0)}, {1.5f, true, hugeint_t(2)}});
}

TEST(NumericTryCast, BetweenFloatingPointTypes) {
	float narrowed;
	EXPECT_FALSE(TryCast::Operation(1e39, narrowed));
	EXPECT_TRUE(TryCast::Operation(std::numeric_limits<double>::infinity(), narrowed));
	EXPECT_TRUE(std::isinf(narrowed) && narrowed > 0);
	EXPECT_TRUE(TryCast::Operation(-std::numeric_limits<double>::infinity(), narrowed));
	EXPECT_TRUE(std::isinf(narrowed) && narrowed < 0);
	EXPECT_TRUE(TryCast::Operation(std::nan(""), narrowed));
	EXPECT_TRUE(std::isnan(narrowed));
	EXPECT_TRUE(TryCast::Operation(1e-50, narrowed));
	EXPECT_EQ(narrowed, 0.0f);
	EXPECT_TRUE(TryCast::Operation(0.1, narrowed));
	EXPECT_EQ(narrowed, 0.1f);

	double widened;
	EXPECT_TRUE(TryCast::Operation(0.1f, widened));
	EXPECT_EQ(widened, static_cast<double>(0.1f));
}

TEST(NumericTryCast, IntegerToFloatingPointIsTheNearestValue) {
	double result;
	EXPECT_TRUE(TryCast::Operation(std::numeric_limits<uint64_t>::max(), result));
	EXPECT_EQ(result, TWO_TO_64);
	float single;
	EXPECT_TRUE(TryCast::Operation(16777217, single));
	EXPECT_EQ(single, 16777216.0f);
}

TEST(NumericTryCast, IdentityKeepsTheBits) {
	double nan_value = -std::nan("");
	double result;
	EXPECT_TRUE(TryCast::Operation(nan_value, result));
	EXPECT_TRUE(std::isnan(result) && std::signbit(result));
	CheckNumericCases<hugeint_t, hugeint_t>({{HUGEINT_MIN, true, HUGEINT_MIN}});
}

TEST(CastFailureMessages, ThrowingCastNamesThePhysicalTypesAndTheValue) {
	struct MessageCase {
		std::function<void()> cast;
		std::string message;
	};
	std::vector<MessageCase> cases = {
	    {[] { Cast::Operation<string_t, int32_t>(string_t("abc")); }, "Could not convert string 'abc' to INT32"},
	    {[] { Cast::Operation<string_t, int32_t>(string_t("")); }, "Could not convert string '' to INT32"},
	    {[] { Cast::Operation<string_t, uint8_t>(string_t("it's")); }, "Could not convert string 'it's' to UINT8"},
	    {[] { Cast::Operation<string_t, double>(string_t("1.5.5")); }, "Could not convert string '1.5.5' to DOUBLE"},
	    {[] { Cast::Operation<string_t, bool>(string_t("on")); }, "Could not convert string 'on' to BOOL"},
	    {[] { Cast::Operation<int64_t, int32_t>(3000000000LL); },
	     "Type INT64 with value 3000000000 can't be cast because the value is out of range for the destination "
	     "type INT32"},
	    {[] { Cast::Operation<int32_t, int16_t>(40000); },
	     "Type INT32 with value 40000 can't be cast because the value is out of range for the destination type "
	     "INT16"},
	    {[] { Cast::Operation<double, int8_t>(1e300); },
	     "Type DOUBLE with value 1e+300 can't be cast because the value is out of range for the destination type "
	     "INT8"},
	    {[] { Cast::Operation<double, uint64_t>(std::nan("")); },
	     "Type DOUBLE with value nan can't be cast because the value is out of range for the destination type "
	     "UINT64"},
	    {[] { Cast::Operation<hugeint_t, uhugeint_t>(hugeint_t(-1)); },
	     "Type INT128 with value -1 can't be cast because the value is out of range for the destination type "
	     "UINT128"},
	    {[] { Cast::Operation<uint64_t, int64_t>(18446744073709551615ULL); },
	     "Type UINT64 with value 18446744073709551615 can't be cast because the value is out of range for the "
	     "destination type INT64"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.message);
		auto error = CaptureExpectedError(test_case.cast);
		EXPECT_EQ(error.Type(), ExceptionType::INVALID_INPUT);
		EXPECT_EQ(error.RawMessage(), test_case.message);
	}
}

TEST(CastFailureMessages, ThrowingCastReturnsTheConvertedValue) {
	EXPECT_EQ((Cast::Operation<string_t, int32_t>(string_t(" 42 "))), 42);
	EXPECT_EQ((Cast::Operation<int64_t, int8_t>(-128)), -128);
	EXPECT_EQ((Cast::Operation<double, int32_t>(2.5)), 2);
}

TEST(CastFailureMessages, OtherPairsUseTheGeneralForm) {
	EXPECT_EQ((CastExceptionText<date_t, timestamp_t>(date_t(0))),
	          "Type INT32 with value 1970-01-01 can't be cast to the destination type INT64");
	EXPECT_EQ((CastExceptionText<string_t, interval_t>(string_t("x"))), "Could not convert string 'x' to INTERVAL");
	EXPECT_EQ((CastExceptionText<string_t, string_t>(string_t("x"))), "Could not convert string 'x' to VARCHAR");
}

TEST(CastFailureMessages, UnimplementedPairsRaiseConversionErrors) {
	auto error = CaptureExpectedError([] {
		interval_t result;
		TryCast::Operation<uint32_t, interval_t>(5u, result);
	});
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "Unimplemented type for cast (UINT32 -> INTERVAL)");

	error = CaptureExpectedError([] { Cast::Operation<dtime_t, int64_t>(dtime_t(0)); });
	EXPECT_EQ(error.RawMessage(), "Unimplemented type for cast (INT64 -> INT64)");

	EXPECT_EQ(
	    TryCast::UnimplementedCastMessage(LogicalType(LogicalTypeId::UINTEGER), LogicalType(LogicalTypeId::INTERVAL)),
	    "Unimplemented type for cast (UINTEGER -> INTERVAL)");

	// With both expressions known, the message names their SQL types.
	BoundReferenceExpression source(LogicalType(LogicalTypeId::TIME), 0);
	BoundReferenceExpression target(LogicalType(LogicalTypeId::BIGINT), 0);
	CastParameters parameters;
	parameters.cast_source = &source;
	parameters.cast_target = &target;
	parameters.query_location = 7;
	auto exception = TryCast::UnimplementedErrorMessage(PhysicalType::INT64, PhysicalType::INT64, &parameters);
	ErrorData data(exception);
	EXPECT_EQ(data.RawMessage(), "Unimplemented type for cast (TIME -> BIGINT)");
	EXPECT_EQ(data.ExtraInfo().at("position"), "7");
}

TEST(HandleCastErrorTest, ThrowsWithoutAnErrorSlot) {
	CastParameters parameters;
	auto error = CaptureExpectedError(
	    [&] { HandleCastError::AssignError("Could not convert string 'abc' to INT32", parameters); });
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "Could not convert string 'abc' to INT32");
	EXPECT_EQ(error.ExtraInfo().count("position"), 0u);
}

TEST(HandleCastErrorTest, NamesTheSourceColumnAndThePosition) {
	BoundReferenceExpression source(LogicalType(LogicalTypeId::VARCHAR), 0);
	source.alias = "c";
	CastParameters parameters;
	parameters.cast_source = &source;
	parameters.query_location = 12;
	auto error = CaptureExpectedError(
	    [&] { HandleCastError::AssignError("Could not convert string 'abc' to INT32", parameters); });
	EXPECT_EQ(error.RawMessage(), "Could not convert string 'abc' to INT32 when casting from source column c");
	EXPECT_EQ(error.ExtraInfo().at("position"), "12");

	// An empty alias adds nothing.
	source.alias = "";
	error = CaptureExpectedError([&] { HandleCastError::AssignError("msg", parameters); });
	EXPECT_EQ(error.RawMessage(), "msg");
}

TEST(HandleCastErrorTest, KeepsOnlyTheFirstMessageInTheSlot) {
	std::string slot;
	BoundReferenceExpression source(LogicalType(LogicalTypeId::VARCHAR), 0);
	source.alias = "c";
	CastParameters parameters(false, &slot);
	parameters.cast_source = &source;
	HandleCastError::AssignError("first", parameters);
	HandleCastError::AssignError("second", parameters);
	EXPECT_EQ(slot, "first when casting from source column c");

	std::string prefilled = "already there";
	HandleCastError::AssignError("third", &prefilled, nullptr, optional_idx());
	EXPECT_EQ(prefilled, "already there");
}

TEST(DefaultCastsTest, NullCastLetsOnlyNullsThrough) {
	const idx_t count = 4;
	Vector source(LogicalType(LogicalTypeId::UINTEGER), count);
	for (idx_t row = 0; row < count; row++) {
		FlatVector::SetNull(source, row, true);
	}
	Vector result(LogicalType(LogicalTypeId::INTERVAL), count);
	std::string slot;
	CastParameters parameters(false, &slot);
	EXPECT_TRUE(DefaultCasts::TryVectorNullCast(source, result, count, parameters));
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(result));
	EXPECT_TRUE(slot.empty());

	// Only the first `count` rows are looked at.
	FlatVector::SetNull(source, 3, false);
	EXPECT_TRUE(DefaultCasts::TryVectorNullCast(source, result, 3, parameters));
	EXPECT_TRUE(slot.empty());

	FlatVector::SetNull(source, 2, false);
	Vector second_result(LogicalType(LogicalTypeId::INTERVAL), count);
	EXPECT_FALSE(DefaultCasts::TryVectorNullCast(source, second_result, 3, parameters));
	EXPECT_TRUE(ConstantVector::IsNull(second_result));
	EXPECT_EQ(slot, "Unimplemented type for cast (UINTEGER -> INTERVAL)");

	CastParameters throwing;
	auto error = CaptureExpectedError([&] { DefaultCasts::TryVectorNullCast(source, second_result, count, throwing); });
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "Unimplemented type for cast (UINTEGER -> INTERVAL)");
}

namespace {

// A reference for the integer pairs: every value of the twelve integer types fits in a sign
// and a 128-bit magnitude, so range checks there cannot wrap.
struct WideInteger {
	bool negative;
	unsigned __int128 magnitude;

	bool operator<(const WideInteger &other) const {
		if (negative != other.negative) {
			return negative;
		}
		return negative ? magnitude > other.magnitude : magnitude < other.magnitude;
	}
	std::string ToString() const {
		std::string digits;
		auto rest = magnitude;
		do {
			digits.insert(digits.begin(), char('0' + int(rest % 10)));
			rest /= 10;
		} while (rest != 0);
		return (negative ? "-" : "") + digits;
	}
};

WideInteger Wide(__int128 value) {
	if (value < 0) {
		return {true, static_cast<unsigned __int128>(-(value + 1)) + 1};
	}
	return {false, static_cast<unsigned __int128>(value)};
}

WideInteger WideUnsigned(unsigned __int128 value) {
	return {false, value};
}

template <class T>
struct IntegerTraits {
	static WideInteger ToWide(T value) {
		if constexpr (std::is_signed<T>::value) {
			return Wide(value);
		} else {
			return WideUnsigned(value);
		}
	}
	static T FromWide(const WideInteger &value) {
		return value.negative ? static_cast<T>(-static_cast<__int128>(value.magnitude - 1) - 1)
		                      : static_cast<T>(value.magnitude);
	}
	static WideInteger Min() {
		return ToWide(std::numeric_limits<T>::min());
	}
	static WideInteger Max() {
		return ToWide(std::numeric_limits<T>::max());
	}
};

template <>
struct IntegerTraits<hugeint_t> {
	static WideInteger ToWide(hugeint_t value) {
		auto bits = (static_cast<unsigned __int128>(static_cast<uint64_t>(value.upper)) << 64) | value.lower;
		return Wide(static_cast<__int128>(bits));
	}
	static hugeint_t FromWide(const WideInteger &value) {
		auto bits = value.negative ? static_cast<unsigned __int128>(-static_cast<__int128>(value.magnitude - 1) - 1)
		                           : value.magnitude;
		return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(bits >> 64)), static_cast<uint64_t>(bits));
	}
	static WideInteger Min() {
		return ToWide(HUGEINT_MIN);
	}
	static WideInteger Max() {
		return ToWide(HUGEINT_MAX);
	}
};

template <>
struct IntegerTraits<uhugeint_t> {
	static WideInteger ToWide(uhugeint_t value) {
		return WideUnsigned((static_cast<unsigned __int128>(value.upper) << 64) | value.lower);
	}
	static uhugeint_t FromWide(const WideInteger &value) {
		return uhugeint_t(static_cast<uint64_t>(value.magnitude >> 64), static_cast<uint64_t>(value.magnitude));
	}
	static WideInteger Min() {
		return WideUnsigned(0);
	}
	static WideInteger Max() {
		return ToWide(UHUGEINT_MAX);
	}
};

template <class F>
void ForEachIntegerType(F &&f) {
	f(int8_t(), "INT8");
	f(int16_t(), "INT16");
	f(int32_t(), "INT32");
	f(int64_t(), "INT64");
	f(hugeint_t(0), "INT128");
	f(uint8_t(), "UINT8");
	f(uint16_t(), "UINT16");
	f(uint32_t(), "UINT32");
	f(uint64_t(), "UINT64");
	f(uhugeint_t(0), "UINT128");
}

//! The values at, just inside and just beyond every type's bounds, and around zero.
std::vector<WideInteger> BoundaryValues() {
	std::vector<WideInteger> bounds {Wide(0), Wide(1), Wide(-1)};
	ForEachIntegerType([&](auto value, const char *) {
		using T = decltype(value);
		bounds.push_back(IntegerTraits<T>::Min());
		bounds.push_back(IntegerTraits<T>::Max());
	});
	std::vector<WideInteger> result;
	for (auto &bound : bounds) {
		result.push_back(bound);
		// one beyond each bound, except beyond the largest 128-bit magnitude
		if (bound.negative) {
			result.push_back({true, bound.magnitude + 1});
		} else if (bound.magnitude + 1 != 0) {
			result.push_back({false, bound.magnitude + 1});
		}
		// one inside each bound; inside -1 lies zero, which is already there
		if (bound.magnitude > 1 || (bound.magnitude == 1 && !bound.negative)) {
			result.push_back({bound.negative, bound.magnitude - 1});
		}
	}
	return result;
}

} // namespace

// Every ordered pair of integer types, at the bounds of every type: a value converts exactly
// when it lies in the target's range, and then unchanged; nothing wraps.
TEST(NumericTryCast, EveryIntegerPairRejectsExactlyTheValuesOutOfRange) {
	auto values = BoundaryValues();
	ForEachIntegerType([&](auto source_value, const char *source_name) {
		using SRC = decltype(source_value);
		ForEachIntegerType([&](auto target_value, const char *target_name) {
			using DST = decltype(target_value);
			for (auto &value : values) {
				if (value < IntegerTraits<SRC>::Min() || IntegerTraits<SRC>::Max() < value) {
					continue;
				}
				SCOPED_TRACE(std::string(source_name) + " " + value.ToString() + " to " + target_name);
				auto input = IntegerTraits<SRC>::FromWide(value);
				bool fits = !(value < IntegerTraits<DST>::Min()) && !(IntegerTraits<DST>::Max() < value);
				DST result = IntegerTraits<DST>::FromWide(Wide(0));
				ASSERT_EQ((TryCast::Operation<SRC, DST>(input, result)), fits);
				if (fits) {
					auto back = IntegerTraits<DST>::ToWide(result);
					EXPECT_TRUE(!(back < value) && !(value < back)) << back.ToString();
				}
			}
		});
	});
}
