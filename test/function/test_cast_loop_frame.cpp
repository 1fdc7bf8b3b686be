#include "../helpers/error_capture.hpp"
#include "cast_test_helpers.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/numeric_cast.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The frame every vectorised cast loop shares: its three paths, NULL propagation, how the
// result's validity is shared or copied, the failure step and the values failed rows hold.

namespace vellum {
namespace {

using cast_test::FromText;
using cast_test::Render;
using cast_test::Reshape;
using cast_test::VectorShape;

BoundCastInfo Bind(const LogicalType &source, const LogicalType &target) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	return set.GetCastFunction(source, target, input);
}

//! A flat INTEGER vector of `count` rows holding row * 3, NULL where `is_null` says so.
template <class IS_NULL>
Vector MakeIntegers(idx_t count, IS_NULL &&is_null) {
	Vector source(LogicalType::INTEGER, std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
	auto data = FlatVector::GetData<int32_t>(source);
	for (idx_t row = 0; row < count; row++) {
		data[row] = static_cast<int32_t>(row * 3);
		if (is_null(row)) {
			FlatVector::SetNull(source, row, true);
		}
	}
	return source;
}

TEST(CastLoopFrame, NullConstantNeverReachesTheOperator) {
	// The text behind the NULL does not convert; it is never parsed.
	auto source = FromText(LogicalType::VARCHAR, {"abc"});
	source.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(source, true);
	auto cast = Bind(LogicalType::VARCHAR, LogicalType::INTEGER);
	CastParameters parameters;
	Vector result(LogicalType::INTEGER);
	EXPECT_TRUE(cast.function(source, result, 3, parameters));
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(result));
}

TEST(CastLoopFrame, ConstantIsConvertedWhateverTheCount) {
	auto source = FromText(LogicalType::VARCHAR, {"abc"});
	Reshape(source, 1, VectorShape::CONSTANT);
	auto cast = Bind(LogicalType::VARCHAR, LogicalType::INTEGER);
	CastParameters parameters;
	Vector result(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<ConversionException>([&]() { cast.function(source, result, 0, parameters); }),
	          "Could not convert string 'abc' to INT32");

	// A flat source of 0 rows converts nothing and reports success.
	auto flat = FromText(LogicalType::VARCHAR, {"abc"});
	Vector flat_result(LogicalType::INTEGER);
	EXPECT_TRUE(cast.function(flat, flat_result, 0, parameters));
}

TEST(CastLoopFrame, FlatSourceIsWalkedSixtyFourRowsAtATime) {
	// Word 0 all valid, word 1 all NULL, word 2 (rows 128 and 129) partly valid.
	constexpr idx_t COUNT = 130;
	auto source = MakeIntegers(COUNT, [](idx_t row) { return (row >= 64 && row < 128) || row == 129; });
	Vector result(LogicalType::BIGINT);
	auto result_data = FlatVector::GetData<int64_t>(result);
	for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
		result_data[row] = -7;
	}
	auto cast = Bind(LogicalType::INTEGER, LogicalType::BIGINT);
	CastParameters parameters;
	EXPECT_TRUE(cast.function(source, result, COUNT, parameters));
	for (idx_t row = 0; row < COUNT; row++) {
		bool null_row = (row >= 64 && row < 128) || row == 129;
		ASSERT_EQ(FlatVector::IsNull(result, row), null_row) << row;
		// NULL rows get no value written.
		ASSERT_EQ(result_data[row], null_row ? -7 : int64_t(row * 3)) << row;
	}
	// Rows at or past the count are never written.
	EXPECT_EQ(result_data[COUNT], -7);
}

TEST(CastLoopFrame, ValidityIsSharedWithoutSlotAndCopiedWithOne) {
	auto source = MakeIntegers(65, [](idx_t row) { return row == 3; });
	// A value that does not fit SMALLINT behind the NULL row, and one in the last row.
	FlatVector::GetData<int32_t>(source)[3] = 100000;
	auto cast = Bind(LogicalType::INTEGER, LogicalType::SMALLINT);

	CastParameters plain;
	Vector shared(LogicalType::SMALLINT);
	EXPECT_TRUE(cast.function(source, shared, 64, plain));
	EXPECT_EQ(FlatVector::Validity(shared).GetData(), FlatVector::Validity(source).GetData());

	FlatVector::GetData<int32_t>(source)[64] = 100000;
	std::string slot;
	CastParameters try_parameters(false, &slot);
	Vector copied(LogicalType::SMALLINT);
	EXPECT_FALSE(cast.function(source, copied, 65, try_parameters));
	EXPECT_NE(FlatVector::Validity(copied).GetData(), FlatVector::Validity(source).GetData());
	EXPECT_TRUE(FlatVector::IsNull(copied, 3));
	EXPECT_TRUE(FlatVector::IsNull(copied, 64));
	EXPECT_EQ(FlatVector::GetData<int16_t>(copied)[64], std::numeric_limits<int16_t>::min());
	EXPECT_FALSE(FlatVector::IsNull(source, 64));
	EXPECT_EQ(slot, "Type INT32 with value 100000 can't be cast because the value is out of range for the "
	                "destination type INT16");
}

TEST(CastLoopFrame, FirstFailureIsKeptAndLaterRowsStillConvert) {
	auto source = FromText(LogicalType::SMALLINT, {"300", "5", "-300", nullptr, "7"});
	auto cast = Bind(LogicalType::SMALLINT, LogicalType::TINYINT);
	std::string slot;
	CastParameters parameters(false, &slot);
	Vector result(LogicalType::TINYINT);
	EXPECT_FALSE(cast.function(source, result, 5, parameters));
	EXPECT_EQ(Render(result, 5), std::vector<std::string>({"NULL", "5", "NULL", "NULL", "7"}));
	EXPECT_EQ(slot, "Type INT16 with value 300 can't be cast because the value is out of range for the destination "
	                "type INT8");
	EXPECT_EQ(FlatVector::GetData<int8_t>(result)[0], -128);
	EXPECT_EQ(FlatVector::GetData<int8_t>(result)[2], -128);

	// Without a slot the second row's failure raises after the first row was written.
	auto second_fails = FromText(LogicalType::SMALLINT, {"5", "300"});
	CastParameters plain;
	Vector partial(LogicalType::TINYINT);
	EXPECT_EQ(
	    ErrorMessage<ConversionException>([&]() { cast.function(second_fails, partial, 2, plain); }),
	    "Type INT16 with value 300 can't be cast because the value is out of range for the destination type INT8");
	EXPECT_EQ(FlatVector::GetData<int8_t>(partial)[0], 5);
}

TEST(CastLoopFrame, DictionaryBecomesFlatRowByRow) {
	auto source = FromText(LogicalType::VARCHAR, {"1", "x", nullptr, "4"});
	Reshape(source, 4, VectorShape::DICTIONARY);
	auto cast = Bind(LogicalType::VARCHAR, LogicalType::INTEGER);
	std::string slot;
	CastParameters parameters(false, &slot);
	Vector result(LogicalType::INTEGER);
	EXPECT_FALSE(cast.function(source, result, 4, parameters));
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(Render(result, 4), std::vector<std::string>({"1", "NULL", "NULL", "4"}));
	EXPECT_EQ(slot, "Could not convert string 'x' to INT32");
}

TEST(CastLoopFrame, SlicedSourceOfManyRows) {
	constexpr idx_t COUNT = DEFAULT_VECTOR_CAPACITY + 1;
	auto whole = MakeIntegers(COUNT + 10, [](idx_t row) { return row % 11 == 0; });
	Vector source(whole, 10, COUNT + 10);
	auto cast = Bind(LogicalType::INTEGER, LogicalType::DOUBLE);
	CastParameters parameters;
	Vector result(LogicalType::DOUBLE, COUNT);
	EXPECT_TRUE(cast.function(source, result, COUNT, parameters));
	auto data = FlatVector::GetData<double>(result);
	for (idx_t row = 0; row < COUNT; row++) {
		bool null_row = (row + 10) % 11 == 0;
		ASSERT_EQ(FlatVector::IsNull(result, row), null_row) << row;
		if (!null_row) {
			ASSERT_EQ(data[row], double((row + 10) * 3)) << row;
		}
	}
}

TEST(CastLoopFrame, MembersThatCannotFailLeaveTheSlotAlone) {
	auto source = MakeIntegers(DEFAULT_VECTOR_CAPACITY, [](idx_t row) { return row % 3 == 0; });
	FlatVector::GetData<int32_t>(source)[1] = std::numeric_limits<int32_t>::min();
	std::string slot;
	CastParameters parameters(false, &slot);
	Vector result(LogicalType::BIGINT);
	EXPECT_TRUE(
	    Bind(LogicalType::INTEGER, LogicalType::BIGINT).function(source, result, DEFAULT_VECTOR_CAPACITY, parameters));
	EXPECT_TRUE(slot.empty());
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[1], std::numeric_limits<int32_t>::min());
}

TEST(CastLoopFrame, FailedRowsHoldFixedValues) {
	struct Case {
		LogicalType source_type;
		const char *text;
		LogicalType target_type;
	};
	auto cast_one = [](const Case &test_case, Vector &result) {
		auto source = FromText(test_case.source_type, {test_case.text});
		std::string slot;
		CastParameters parameters(false, &slot);
		EXPECT_FALSE(Bind(test_case.source_type, test_case.target_type).function(source, result, 1, parameters));
		EXPECT_TRUE(FlatVector::IsNull(result, 0));
	};
	Vector smallint(LogicalType::SMALLINT);
	cast_one({LogicalType::VARCHAR, "x", LogicalType::SMALLINT}, smallint);
	EXPECT_EQ(FlatVector::GetData<int16_t>(smallint)[0], -32768);
	Vector ubigint(LogicalType::UBIGINT);
	cast_one({LogicalType::BIGINT, "-1", LogicalType::UBIGINT}, ubigint);
	EXPECT_EQ(FlatVector::GetData<uint64_t>(ubigint)[0], 0u);
	Vector doubles(LogicalType::DOUBLE);
	cast_one({LogicalType::VARCHAR, "x", LogicalType::DOUBLE}, doubles);
	uint64_t bits;
	std::memcpy(&bits, FlatVector::GetData<double>(doubles), sizeof(bits));
	EXPECT_EQ(bits, 0x7FF8000000000000ull);
	Vector hugeints(LogicalType::HUGEINT);
	cast_one({LogicalType::VARCHAR, "x", LogicalType::HUGEINT}, hugeints);
	EXPECT_EQ(FlatVector::GetData<hugeint_t>(hugeints)[0], hugeint_t(std::numeric_limits<int64_t>::min(), 0));
	Vector booleans(LogicalType::BOOLEAN);
	cast_one({LogicalType::VARCHAR, "x", LogicalType::BOOLEAN}, booleans);
	EXPECT_FALSE(FlatVector::GetData<bool>(booleans)[0]);
	Vector intervals(LogicalType::INTERVAL);
	cast_one({LogicalType::VARCHAR, "x", LogicalType::INTERVAL}, intervals);
	auto interval = FlatVector::GetData<interval_t>(intervals)[0];
	EXPECT_EQ(interval.months, std::numeric_limits<int32_t>::min());
	EXPECT_EQ(interval.days, std::numeric_limits<int32_t>::min());
	EXPECT_EQ(interval.micros, std::numeric_limits<int64_t>::min());
	Vector dates(LogicalType::DATE);
	cast_one({LogicalType::VARCHAR, "x", LogicalType::DATE}, dates);
	EXPECT_EQ(FlatVector::GetData<int32_t>(dates)[0], 0);
	Vector blobs(LogicalType::BLOB);
	cast_one({LogicalType::VARCHAR, "\\x4", LogicalType::BLOB}, blobs);
	auto blob = FlatVector::GetData<string_t>(blobs)[0];
	ASSERT_EQ(blob.GetSize(), 1u);
	EXPECT_EQ(static_cast<uint8_t>(blob.GetData()[0]), 0x80);
}

TEST(CastLoopFrame, LoopTypesAreChecked) {
	auto source = FromText(LogicalType::INTEGER, {"1"});
	Vector wrong_result(LogicalType::INTEGER);
	CastParameters parameters;
	auto loop = VectorCastHelpers::TryCastLoop<int32_t, int64_t, NumericTryCast>;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { loop(source, wrong_result, 1, parameters); }),
	          "Expected vector of type INT64, but found vector of type INT32");
	Reshape(source, 1, VectorShape::DICTIONARY);
	Vector texts(LogicalType::VARCHAR);
	auto text_loop = VectorCastHelpers::TryCastStrictLoop<string_t, int32_t, TryCast>;
	Vector integers(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { text_loop(source, integers, 1, parameters); }),
	          "Expected unified vector format of type VARCHAR, but found type INT32");
}

//===--------------------------------------------------------------------===//
// A numeric type cast to itself
//===--------------------------------------------------------------------===//
//! Doubles with NaN payloads and negative zero, NULL every seventh row.
Vector MakeOddDoubles(idx_t count) {
	Vector source(LogicalType::DOUBLE, std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
	auto data = FlatVector::GetData<double>(source);
	for (idx_t row = 0; row < count; row++) {
		uint64_t bits = row % 3 == 0 ? 0xFFF0000000000123ull + row : (row % 3 == 1 ? 0x8000000000000000ull : row);
		std::memcpy(&data[row], &bits, sizeof(bits));
		if (row % 7 == 6) {
			FlatVector::SetNull(source, row, true);
		}
	}
	return source;
}

TEST(CastLoopFrame, SameTypeCopiesBitForBit) {
	LogicalType aliased(LogicalType::DOUBLE);
	aliased.SetAlias("measure");
	auto cast = Bind(LogicalType::DOUBLE, aliased);
	for (idx_t count : {idx_t(1), idx_t(64), idx_t(130), idx_t(2048), idx_t(2049)}) {
		for (auto shape : {VectorShape::FLAT, VectorShape::DICTIONARY}) {
			for (bool try_cast : {false, true}) {
				SCOPED_TRACE(std::to_string(count) + (shape == VectorShape::FLAT ? " flat" : " dictionary") +
				             (try_cast ? " try" : ""));
				auto expected = MakeOddDoubles(count);
				auto source = MakeOddDoubles(count);
				Reshape(source, count, shape);
				Vector result(aliased, std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
				std::string slot;
				CastParameters parameters(false, try_cast ? &slot : nullptr);
				EXPECT_TRUE(cast.function(source, result, count, parameters));
				auto expected_data = FlatVector::GetData<double>(expected);
				auto result_data = FlatVector::GetData<double>(result);
				for (idx_t row = 0; row < count; row++) {
					bool null_row = row % 7 == 6;
					ASSERT_EQ(FlatVector::IsNull(result, row), null_row) << row;
					if (!null_row) {
						ASSERT_EQ(std::memcmp(&expected_data[row], &result_data[row], sizeof(double)), 0) << row;
					}
				}
				EXPECT_TRUE(slot.empty());
			}
		}
	}

	// Cast into itself: the values stay.
	auto in_place = MakeOddDoubles(100);
	auto expected = MakeOddDoubles(100);
	CastParameters parameters;
	EXPECT_TRUE(cast.function(in_place, in_place, 100, parameters));
	EXPECT_EQ(
	    std::memcmp(FlatVector::GetData<double>(in_place), FlatVector::GetData<double>(expected), 100 * sizeof(double)),
	    0);
}

} // namespace
} // namespace vellum
