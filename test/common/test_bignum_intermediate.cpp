#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/bignum_intermediate.hpp"
#include "vellum/common/types/vector.hpp"

#include "../function/bignum_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using bignum_test::Encode;

BignumIntermediate View(const std::string &stored) {
	return BignumIntermediate(const_data_ptr_cast(stored.data()), stored.size());
}

std::string Sum(int64_t left, int64_t right) {
	Vector result(LogicalType::BIGNUM);
	auto l = Encode(left);
	auto r = Encode(right);
	return BignumIntermediate::Add(result, View(l), View(r)).GetString();
}

TEST(BignumIntermediate, AdditionSizesAndTrimsItsResult) {
	struct Case {
		int64_t left;
		int64_t right;
	};
	Case cases[] = {{127, 1},
	                {128, 1},
	                {255, 1},
	                {5, -5},
	                {300, -300},
	                {1, -256},
	                {256, -1},
	                {-1, -1},
	                {-200, 100},
	                {0, 0},
	                {-70000, 70001},
	                {1LL << 40, (1LL << 40) - 1},
	                {-(1LL << 62), -(1LL << 62)}};
	for (auto &row : cases) {
		SCOPED_TRACE(std::to_string(row.left) + " + " + std::to_string(row.right));
		EXPECT_EQ(Sum(row.left, row.right), Encode(row.left + row.right));
	}
	// the cancelled sum is the 4-byte zero
	EXPECT_EQ(Sum(300, -300).size(), 4u);
	EXPECT_EQ(Sum(128, 1), Encode(false, std::string(1, char(0x81))));
}

TEST(BignumIntermediate, NegationFlipsSignAndBytes) {
	Vector result(LogicalType::BIGNUM);
	for (int64_t value : {int64_t(0), int64_t(-1), int64_t(1), int64_t(65535), -(int64_t(1) << 50)}) {
		SCOPED_TRACE(value);
		auto stored = Encode(value);
		EXPECT_EQ(View(stored).Negate(result).GetString(), Encode(-value));
		// in place: the view's sign and the data bytes change, the stored header does not
		auto view = View(stored);
		view.NegateInPlace();
		EXPECT_EQ(view.is_negative, -value < 0);
		EXPECT_EQ(stored.substr(3), Encode(-value).substr(3));
	}
	// -0 is stored as the positive zero after negation
	auto negative_zero = Encode(true, std::string(1, '\0'));
	EXPECT_EQ(View(negative_zero).Negate(result).GetString(), Encode(0));
}

TEST(BignumIntermediate, TrimAndSizeLimits) {
	data_t bytes[] = {0x00, 0x00, 0x05};
	uint32_t size = 3;
	EXPECT_EQ(BignumIntermediate::Trim(bytes, size, false), 2u);
	EXPECT_EQ(size, 1u);
	EXPECT_EQ(bytes[0], 0x05);
	data_t zeros[] = {0x00, 0x00};
	uint32_t zero_size = 2;
	EXPECT_EQ(BignumIntermediate::Trim(zeros, zero_size, false), 0u);
	EXPECT_EQ(zero_size, 1u);

	std::string limit(BIGNUM_MAX_DATA_BYTES + 1, '\0');
	EXPECT_FALSE(BignumIntermediate::OverOrUnderflow(const_data_ptr_cast(limit.data()), BIGNUM_MAX_DATA_BYTES, false));
	EXPECT_FALSE(BignumIntermediate::OverOrUnderflow(const_data_ptr_cast(limit.data()), limit.size(), false));
	limit[0] = 1;
	EXPECT_TRUE(BignumIntermediate::OverOrUnderflow(const_data_ptr_cast(limit.data()), limit.size(), false));

	EXPECT_EQ(ProduceOverUnderFlowError(true, 2, 10),
	          "Underflow in Bignum Operation. A Bignum can hold max 8388607 data bytes. Current bignum has 8 bytes.");
}

TEST(BignumIntermediate, SumsBeyondTheLimitFail) {
	const std::string largest = Encode(false, std::string(BIGNUM_MAX_DATA_BYTES, char(0xFF)));
	const std::string smallest = Encode(true, std::string(BIGNUM_MAX_DATA_BYTES, char(0xFF)));
	Vector result(LogicalType::BIGNUM);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { BignumIntermediate::Add(result, View(largest), View(largest)); }),
	          "Overflow in Bignum Operation. A Bignum can hold max 8388607 data bytes. Current bignum has 8388608 "
	          "bytes.");
	EXPECT_EQ(
	    ErrorMessage<OutOfRangeException>([&] { BignumIntermediate::Add(result, View(smallest), View(smallest)); }),
	    "Underflow in Bignum Operation. A Bignum can hold max 8388607 data bytes. Current bignum has 8388608 "
	    "bytes.");
	// the operands are left as they were
	EXPECT_EQ(largest, Encode(false, std::string(BIGNUM_MAX_DATA_BYTES, char(0xFF))));
}

} // namespace
} // namespace vellum
