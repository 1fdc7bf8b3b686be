#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/vector.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

struct Counter {
	int value = 3;
};

} // namespace

TEST(CheckedPointers, EmptyUniquePtrDereferenceThrows) {
	unique_ptr<Counter> empty;
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)empty->value; }),
	          "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)*empty; }),
	          "Attempted to dereference unique_ptr that is NULL!");
	unique_array<int> empty_array;
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)empty_array[0]; }),
	          "Attempted to dereference unique_ptr that is NULL!");
	auto full = make_uniq<Counter>();
	EXPECT_EQ(full->value, 3);
	auto array = make_uniq_array<int>(4);
	EXPECT_EQ(array[3], 0);
}

TEST(CheckedPointers, EmptySharedPtrDereferenceThrows) {
	shared_ptr<Counter> empty;
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)empty->value; }),
	          "Attempted to dereference shared_ptr that is NULL!");
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)*empty; }),
	          "Attempted to dereference shared_ptr that is NULL!");
	auto full = make_shared_ptr<Counter>();
	shared_ptr<Counter> copy = full;
	EXPECT_EQ(copy->value, 3);
	EXPECT_EQ(full.use_count(), 2);
}

TEST(CheckedPointers, UnsafeInstancesSkipTheCheck) {
	unsafe_unique_ptr<Counter> empty;
	// no exception: the unchecked pointer hands back null
	EXPECT_EQ(empty.operator->(), nullptr);
}

TEST(CheckedPointers, UnsetOptionalPtrThrows) {
	optional_ptr<Counter> unset;
	EXPECT_FALSE(unset);
	EXPECT_EQ(unset.get(), nullptr);
	const std::string message = "Attempting to dereference an optional pointer that is not set";
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)unset->value; }), message);
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)*unset; }), message);
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() {
		          Counter &reference = unset;
		          (void)reference;
	          }),
	          message);
	Counter counter;
	optional_ptr<Counter> set(&counter);
	EXPECT_TRUE(set);
	Counter &reference = set;
	EXPECT_EQ(&reference, &counter);
}

TEST(CheckedVector, IndexOutsideTheVectorThrows) {
	vector<int> values{1, 2, 3};
	EXPECT_EQ(values[2], 3);
	EXPECT_EQ(values.get<true>(1), 2);
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)values[3]; }),
	          "Attempted to access index 3 within vector of size 3");
	const vector<int> &const_values = values;
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)const_values[7]; }),
	          "Attempted to access index 7 within vector of size 3");
	vector<int> empty;
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)empty.back(); }), "'back' called on an empty vector!");
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)empty.front(); }),
	          "Attempted to access index 0 within vector of size 0");
	unsafe_vector<int> unchecked{1};
	EXPECT_EQ(unchecked[0], 1);
}

TEST(OptionalIdx, SetAndUnset) {
	optional_idx zero(0);
	EXPECT_TRUE(zero.IsValid());
	EXPECT_EQ(zero.GetIndex(), 0u);
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { optional_idx all_ones(~idx_t(0)); }),
	          "optional_idx cannot be initialized with an invalid index");
	optional_idx unset;
	EXPECT_FALSE(unset.IsValid());
	EXPECT_EQ(EscapedMessageOf<InternalException>([&]() { (void)unset.GetIndex(); }),
	          "Attempting to get the index of an optional_idx that is not set");
	optional_idx index(5);
	index.Invalidate();
	EXPECT_FALSE(index.IsValid());
	EXPECT_EQ(optional_idx::Invalid(), optional_idx());
}

TEST(NumericCast, RejectsValuesOutsideTheTarget) {
	EXPECT_EQ(NumericCast<uint8_t>(uint64_t(255)), 255);
	EXPECT_EQ(NumericCast<int8_t>(int64_t(-128)), -128);
	EXPECT_EQ(NumericCast<uint64_t>(int32_t(7)), 7u);
	EXPECT_EQ(NumericCast<int64_t>(UINT64_C(9223372036854775807)), INT64_MAX);
	EXPECT_EQ(EscapedMessageOf<InternalException>([]() { NumericCast<uint8_t>(uint64_t(300)); }),
	          "Information loss on integer cast: value 300 outside of target range [0, 255]");
	EXPECT_EQ(EscapedMessageOf<InternalException>([]() { NumericCast<uint32_t>(int64_t(-1)); }),
	          "Information loss on integer cast: value -1 outside of target range [0, 4294967295]");
	EXPECT_EQ(EscapedMessageOf<InternalException>([]() { NumericCast<int16_t>(int32_t(-40000)); }),
	          "Information loss on integer cast: value -40000 outside of target range [-32768, 32767]");
	EXPECT_EQ(EscapedMessageOf<InternalException>([]() { NumericCast<int64_t>(UINT64_MAX); }),
	          "Information loss on integer cast: value 18446744073709551615 outside of target range "
	          "[-9223372036854775808, 9223372036854775807]");
}

TEST(Assertion, FailedConditionNamesFileAndLine) {
	VellumAssertInternal(true, "x", "file.cpp", 1);
	EXPECT_EQ(EscapedMessageOf<InternalException>([]() { VellumAssertInternal(false, "a == b", "src/x.cpp", 7); }),
	          "Assertion triggered in file \\\"src/x.cpp\\\" on line 7: a == b");
#ifdef VELLUM_ASSERTIONS
	EXPECT_THROW(D_ASSERT(1 + 1 == 3), InternalException);
#endif
}

} // namespace vellum
