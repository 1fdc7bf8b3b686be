#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The physical-type and layout checks that guard every typed access to vector data, and
// installing a shared validity mask on a flat vector.

namespace vellum {

namespace {

//! The message of the vector-form check for reading a vector of type `found` as T.
template <class T>
std::string VectorCheckMessage(const LogicalType &found) {
	Vector vector(found, 4);
	return ErrorMessage<InternalException>([&]() { ConstantVector::VerifyVectorType<T>(vector); });
}

//! The message of the format-form check for reading a format filled from type `found` as T.
template <class T>
std::string FormatCheckMessage(const LogicalType &found) {
	Vector vector(found, 4);
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(4, format);
	return ErrorMessage<InternalException>([&]() { UnifiedVectorFormat::GetData<T>(format); });
}

constexpr const char *NON_FLAT = "Operation requires a flat vector but a non-flat vector was encountered";

} // namespace

TEST(VectorTypeChecks, StorageTypesAcceptTheirPhysicalTypes) {
	struct Case {
		const char *name;
		LogicalType type;
		std::function<void(const Vector &)> check;
	};
	std::vector<Case> cases = {
	    {"bool on BOOLEAN", LogicalType::BOOLEAN, [](const Vector &v) { ConstantVector::VerifyVectorType<bool>(v); }},
	    {"int8 on BOOLEAN", LogicalType::BOOLEAN, [](const Vector &v) { ConstantVector::VerifyVectorType<int8_t>(v); }},
	    {"uint8 on BOOLEAN", LogicalType::BOOLEAN,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<uint8_t>(v); }},
	    {"date_t on DATE", LogicalType::DATE, [](const Vector &v) { ConstantVector::VerifyVectorType<date_t>(v); }},
	    {"timestamp_tz_t on TIMESTAMP WITH TIME ZONE", LogicalType::TIMESTAMP_TZ,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<timestamp_tz_t>(v); }},
	    {"dtime_tz_t on TIME WITH TIME ZONE", LogicalType::TIME_TZ,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<dtime_tz_t>(v); }},
	    {"pointer on POINTER", LogicalType::POINTER,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<data_ptr_t>(v); }},
	    {"hugeint_t on HUGEINT", LogicalType::HUGEINT,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<hugeint_t>(v); }},
	    {"uhugeint_t on UHUGEINT", LogicalType::UHUGEINT,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<uhugeint_t>(v); }},
	    {"interval_t on INTERVAL", LogicalType::INTERVAL,
	     [](const Vector &v) { ConstantVector::VerifyVectorType<interval_t>(v); }},
	    {"string_t on BLOB", LogicalType::BLOB, [](const Vector &v) { ConstantVector::VerifyVectorType<string_t>(v); }},
	    {"list_entry_t on LIST", LogicalType::LIST(LogicalType::INTEGER),
	     [](const Vector &v) { ConstantVector::VerifyVectorType<list_entry_t>(v); }},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector vector(test_case.type, 4);
		EXPECT_NO_THROW(test_case.check(vector));
		// the vector form has no layout condition
		vector.SetVectorType(VectorType::CONSTANT_VECTOR);
		EXPECT_NO_THROW(test_case.check(vector));
	}
}

TEST(VectorTypeChecks, MismatchesNameTheExpectedAndTheFoundType) {
	struct Case {
		const char *name;
		std::string message;
		const char *expected;
	};
	std::vector<Case> cases = {
	    {"int16 on INTEGER", VectorCheckMessage<int16_t>(LogicalType::INTEGER),
	     "Expected vector of type INT16, but found vector of type INT32"},
	    {"int8 on SMALLINT names INT8, never BOOL", VectorCheckMessage<int8_t>(LogicalType::SMALLINT),
	     "Expected vector of type INT8, but found vector of type INT16"},
	    {"bool on TINYINT", VectorCheckMessage<bool>(LogicalType::TINYINT),
	     "Expected vector of type BOOL, but found vector of type INT8"},
	    {"bool on UTINYINT", VectorCheckMessage<bool>(LogicalType::UTINYINT),
	     "Expected vector of type BOOL, but found vector of type UINT8"},
	    {"date_t on BIGINT", VectorCheckMessage<date_t>(LogicalType::BIGINT),
	     "Expected vector of type INT32, but found vector of type INT64"},
	    {"timestamp_t on DATE", VectorCheckMessage<timestamp_t>(LogicalType::DATE),
	     "Expected vector of type INT64, but found vector of type INT32"},
	    {"aggregate state pointer on BIGINT", VectorCheckMessage<data_ptr_t>(LogicalType::BIGINT),
	     "Expected vector of type UINT64, but found vector of type INT64"},
	    {"string_t format on BIGINT", FormatCheckMessage<string_t>(LogicalType::BIGINT),
	     "Expected unified vector format of type VARCHAR, but found type INT64"},
	    {"bool format on TINYINT", FormatCheckMessage<bool>(LogicalType::TINYINT),
	     "Expected unified vector format of type BOOL, but found type INT8"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		EXPECT_EQ(test_case.message, test_case.expected);
	}
}

TEST(VectorTypeChecks, UnfilledFormatFailsEveryCheckAsInvalid) {
	UnifiedVectorFormat format;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { UnifiedVectorFormat::GetData<int32_t>(format); }),
	          "Expected unified vector format of type INT32, but found type INVALID");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { UnifiedVectorFormat::GetData<uint8_t>(format); }),
	          "Expected unified vector format of type UINT8, but found type INVALID");

	// a code without a name in the enumeration reads as INVALID as well
	format.physical_type = static_cast<PhysicalType>(77);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { UnifiedVectorFormat::GetData<string_t>(format); }),
	          "Expected unified vector format of type VARCHAR, but found type INVALID");
}

TEST(VectorTypeChecks, TypeErrorComesBeforeTheLayoutError) {
	Vector integers(LogicalType::INTEGER, 4);
	integers.SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::GetData<int64_t>(integers); }),
	          "Expected vector of type INT64, but found vector of type INT32");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::Validity(integers); }), NON_FLAT);

	Vector strings(LogicalType::VARCHAR, 4);
	strings.SetVectorType(VectorType::FSST_VECTOR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::VerifyFlatVector(strings); }), NON_FLAT);
}

TEST(VectorTypeChecks, SetValiditySharesTheGivenBitmap) {
	Vector target(LogicalType::BOOLEAN, 10);
	FlatVector::SetNull(target, 1, true);
	auto old_bitmap = FlatVector::Validity(target).GetData();

	ValidityMask source(3000);
	source.SetInvalid(2);
	FlatVector::SetValidity(target, source);
	auto &validity = FlatVector::Validity(target);
	EXPECT_EQ(validity.GetData(), source.GetData()) << "no bits are copied";
	EXPECT_NE(validity.GetData(), old_bitmap);
	EXPECT_EQ(validity.Capacity(), 3000u);
	EXPECT_TRUE(FlatVector::IsNull(target, 2));
	EXPECT_FALSE(FlatVector::IsNull(target, 1));
	source.SetInvalid(5);
	EXPECT_TRUE(FlatVector::IsNull(target, 5)) << "later writes to the shared bitmap are seen by both";

	// its own mask: nothing changes
	FlatVector::SetValidity(target, FlatVector::Validity(target));
	EXPECT_EQ(FlatVector::Validity(target).GetData(), source.GetData());
	EXPECT_EQ(FlatVector::Validity(target).Capacity(), 3000u);

	// an all-valid mask leaves no bitmap behind
	ValidityMask all_valid;
	FlatVector::SetValidity(target, all_valid);
	EXPECT_TRUE(FlatVector::Validity(target).AllValid());
	EXPECT_EQ(FlatVector::Validity(target).Capacity(), 2048u);
}

TEST(VectorTypeChecks, SetValidityRefusesNonFlatVectors) {
	ValidityMask source;
	source.SetInvalid(0);
	struct Case {
		const char *name;
		std::function<void(Vector &)> make;
	};
	std::vector<Case> cases = {
	    {"constant", [](Vector &v) { v.SetVectorType(VectorType::CONSTANT_VECTOR); }},
	    {"dictionary",
	     [](Vector &v) {
		     SelectionVector sel(1);
		     sel.SetIndex(0, 0);
		     v.Slice(sel, 1);
	     }},
	    {"sequence", [](Vector &v) { v.Sequence(1, 1, 3); }},
	    {"fsst", [](Vector &v) { v.SetVectorType(VectorType::FSST_VECTOR); }},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector vector(LogicalType::BIGINT, 4);
		test_case.make(vector);
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::SetValidity(vector, source); }), NON_FLAT);
		EXPECT_TRUE(ConstantVector::Validity(vector).AllValid()) << "the mask is left as it was";
	}
}

} // namespace vellum
