#include "vellum/common/types/hash.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vellum {

namespace {

interval_t Make(int32_t months, int32_t days, int64_t micros) {
	interval_t result;
	result.months = months;
	result.days = days;
	result.micros = micros;
	return result;
}

float FloatFromBits(uint32_t bits) {
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

double DoubleFromBits(uint64_t bits) {
	double value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

} // namespace

// These values are visible to users and stored in statistics: a change here is a
// change of persisted data, never a refactoring.
TEST(Hash, MixAndCombineGiveFixedValues) {
	EXPECT_EQ(MixHash64(0), 0u);
	EXPECT_EQ(MixHash64(1), 0x4179b061e0c0e0d0ULL);
	EXPECT_EQ(MixHash64(0x7fc00000), FLOAT_NAN_HASH);
	EXPECT_EQ(MixHash64(0x7ff8000000000000ULL), DOUBLE_NAN_HASH);
	EXPECT_EQ(MixHash64(0xe17a1465), 0x46d8592d429c1dc0ULL);
	EXPECT_EQ(CombineHashValue(MixHash64(1), MixHash64(2)), 0x5aa2129fca5a80f1ULL);
	EXPECT_EQ(CombineHashValue(MixHash64(2), MixHash64(1)), 0x5c6cb097cba26596ULL);
	EXPECT_EQ(NULL_VALUE_HASH, 0xbf58476d1ce4e5b9ULL);
}

TEST(Hash, IntegersWidenToThirtyTwoOrSixtyFourBits) {
	EXPECT_EQ(Hash<int8_t>(-1), 0x41c6aec41b1456d1ULL);
	EXPECT_EQ(Hash<int16_t>(-1), 0x41c6aec41b1456d1ULL);
	EXPECT_EQ(Hash<int32_t>(-1), 0x41c6aec41b1456d1ULL);
	EXPECT_EQ(Hash<int64_t>(-1), 0x448e29ced4103459ULL);
	EXPECT_EQ(Hash<uint8_t>(255), 0xb9b32f130d265d53ULL);
	EXPECT_EQ(Hash<uint64_t>(~uint64_t(0)), 0x448e29ced4103459ULL);
	EXPECT_EQ(Hash<int64_t>(-5), 0x5e04cec6610782e0ULL);
	EXPECT_EQ(Hash<int32_t>(-5), 0x74282b80e97aba88ULL);
	EXPECT_EQ(Hash<uint16_t>(1), MixHash64(1));
	EXPECT_EQ(Hash<uint32_t>(0xffffffffU), 0x41c6aec41b1456d1ULL);
	EXPECT_EQ(Hash<bool>(false), 0u);
	EXPECT_EQ(Hash<bool>(true), 0x4179b061e0c0e0d0ULL);
	EXPECT_EQ(Hash<int32_t>(0), 0u);
}

TEST(Hash, WideIntegersXorTheirHalves) {
	EXPECT_EQ(Hash(hugeint_t(int64_t(-1))), 0u);
	EXPECT_EQ(Hash(hugeint_t(int64_t(1))), Hash<int64_t>(1));
	EXPECT_EQ(Hash(hugeint_t(int64_t(1), 0)), 0x4179b061e0c0e0d0ULL);
	EXPECT_EQ(Hash(uhugeint_t(~uint64_t(0))), Hash<uint64_t>(~uint64_t(0)));
	EXPECT_EQ(Hash(uhugeint_t(~uint64_t(0), ~uint64_t(0))), 0u);
	EXPECT_EQ(Hash(hugeint_t(int64_t(3), 7)), MixHash64(7) ^ MixHash64(3));
}

TEST(Hash, FloatingPointZerosAndNaNs) {
	EXPECT_EQ(Hash(0.0f), 0u);
	EXPECT_EQ(Hash(-0.0f), 0u);
	EXPECT_EQ(Hash(0.0), 0u);
	EXPECT_EQ(Hash(-0.0), 0u);
	EXPECT_EQ(Hash(1.0f), 0x1a95cf9e0586ef61ULL);
	EXPECT_EQ(Hash(1.0), 0xe1e0c94d49d9b6c1ULL);
	for (uint32_t bits : {0x7fc00000U, 0xffc00000U, 0x7f800001U, 0x7fc12345U}) {
		EXPECT_EQ(Hash(FloatFromBits(bits)), FLOAT_NAN_HASH) << std::hex << bits;
	}
	for (uint64_t bits : {0x7ff8000000000000ULL, 0xfff8000000000000ULL, 0x7ff0000000000001ULL}) {
		EXPECT_EQ(Hash(DoubleFromBits(bits)), DOUBLE_NAN_HASH) << std::hex << bits;
	}
	EXPECT_EQ(Hash(std::numeric_limits<double>::infinity()), MixHash64(0x7ff0000000000000ULL));
}

TEST(Hash, IntervalsHashTheirNormalisedForm) {
	const hash_t one = 0x4179b061e0c0e0d0ULL;
	EXPECT_EQ(Hash(Make(1, 0, 0)), one);
	EXPECT_EQ(Hash(Make(0, 30, 0)), one);
	EXPECT_EQ(Hash(Make(0, 1, 0)), one);
	EXPECT_EQ(Hash(Make(0, 0, 86400000000LL)), one);
	EXPECT_EQ(Hash(Make(0, 0, 1)), one);
	EXPECT_EQ(Hash(Make(0, 1, 1)), 0u);
	EXPECT_EQ(Hash(Make(0, 0, 0)), 0u);
	EXPECT_EQ(Hash(Make(1, 2, 3 * 3600000000LL)), 0x26edaae7f24d9ea4ULL);
	// Equal intervals hash equal whatever their stored form.
	EXPECT_EQ(Hash(Make(2, 45, 86400000000LL * 3 + 7)), Hash(Make(3, 18, 7)));
	EXPECT_EQ(Hash(Make(INT32_MIN, INT32_MIN, INT64_MIN)), Hash(Make(INT32_MIN, INT32_MIN, INT64_MIN)));
}

TEST(Hash, TimeWithOffsetHashesItsStoredWord) {
	const dtime_tz_t noon(dtime_t(12 * 3600000000LL), 5 * 3600);
	EXPECT_EQ(Hash(noon), 0xcf5b2ed307bfd3abULL);
	// The same instant at another offset is another value.
	EXPECT_NE(Hash(noon), Hash(dtime_tz_t(dtime_t(7 * 3600000000LL), 0)));
}

TEST(Hash, ByteStrings) {
	struct Case {
		const char *text;
		hash_t hash;
	};
	const Case cases[] = {
	    {"", 0x46d8592d429c1dc0ULL},
	    {"abc", 0x1ab67e08d254d49cULL},
	    {"abcdefgh", 0x92e9c60972a898cfULL},
	    {"abcdefghi", 0x1185e81701d0ecdeULL},
	    {"abcdefghijkl", 0x52763c1288b1f923ULL},
	    {"abcdefghijklmnop", 0x03ea4058a51e4c83ULL},
	    {"abcdefghijklmnopq", 0x3d0cd1a9046f2772ULL},
	    {"hello world, this is long", 0x5832645025e94a4bULL},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		const size_t length = strlen(c.text);
		EXPECT_EQ(Hash(c.text, length), c.hash);
		std::string copy(c.text);
		EXPECT_EQ(Hash(reinterpret_cast<uint8_t *>(&copy[0]), length), c.hash);
		EXPECT_EQ(Hash<const char *>(c.text), c.hash);
		EXPECT_EQ(Hash<char *>(&copy[0]), c.hash);
		// Inline (up to 12 bytes) and pointer forms of string_t hash the same bytes.
		EXPECT_EQ(Hash(string_t(c.text, static_cast<uint32_t>(length))), c.hash);
	}
	// Only the given length counts, not the bytes behind it.
	std::string padded = "0123456789abcdefghij";
	padded.push_back('X');
	EXPECT_EQ(Hash(padded.data(), 20), Hash("0123456789abcdefghij", 20));
	// Embedded zero bytes count.
	EXPECT_NE(Hash("a\0b", 3), Hash("a", 1));
}

} // namespace vellum
