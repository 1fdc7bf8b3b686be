#include "vellum/common/error_data.hpp"
#include "vellum/main/serialization_compatibility.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

TEST(SerializationCompatibility, ReleaseNamesMapToSerializationVersions) {
	struct Case {
		const char *name;
		idx_t version;
	};
	const Case cases[] = {
	    {"v0.10.0", 1}, {"v0.10.2", 1}, {"v0.10.3", 2}, {"v1.0.0", 2}, {"v1.1.0", 3}, {"v1.1.3", 3}, {"v1.2.0", 4},
	    {"v1.2.2", 4},  {"v1.3.0", 5},  {"v1.3.2", 5},  {"v1.4.0", 6}, {"r1.4.3", 6}, {"latest", 6},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto compatibility = SerializationCompatibility::FromString(test_case.name);
		EXPECT_EQ(compatibility.version_name, test_case.name);
		EXPECT_EQ(compatibility.serialization_version, test_case.version);
		EXPECT_TRUE(compatibility.manually_set);
	}
}

TEST(SerializationCompatibility, DefaultAndLatestAreNotChosenByTheUser) {
	auto default_compatibility = SerializationCompatibility::Default();
	EXPECT_EQ(default_compatibility.version_name, "v0.10.2");
	EXPECT_EQ(default_compatibility.serialization_version, 1u);
	EXPECT_FALSE(default_compatibility.manually_set);

	auto latest = SerializationCompatibility::Latest();
	EXPECT_EQ(latest.version_name, "latest");
	EXPECT_EQ(latest.serialization_version, 6u);
	EXPECT_FALSE(latest.manually_set);

	auto from_index = SerializationCompatibility::FromIndex(4);
	EXPECT_EQ(from_index.version_name, "");
	EXPECT_EQ(from_index.serialization_version, 4u);
	EXPECT_FALSE(from_index.manually_set);
}

TEST(SerializationCompatibility, CompareIsAtLeast) {
	auto compatibility = SerializationCompatibility::FromString("v1.2.0");
	EXPECT_TRUE(compatibility.Compare(1));
	EXPECT_TRUE(compatibility.Compare(4));
	EXPECT_FALSE(compatibility.Compare(5));
	EXPECT_FALSE(SerializationCompatibility::Default().Compare(6));
	EXPECT_TRUE(SerializationCompatibility::Latest().Compare(6));
}

TEST(SerializationCompatibility, UnknownOrEmptyNamesAreRejected) {
	auto empty = CaptureError([]() { SerializationCompatibility::FromString(""); });
	EXPECT_EQ(empty.Type(), ExceptionType::INVALID_INPUT);
	EXPECT_EQ(empty.RawMessage(), "Version string can not be empty");

	auto unknown = CaptureError([]() { SerializationCompatibility::FromString("v0.9.0"); });
	EXPECT_EQ(unknown.Type(), ExceptionType::INVALID_INPUT);
	EXPECT_EQ(unknown.RawMessage(),
	          "The version string 'v0.9.0' is not a known Vellum version, valid options are: v0.10.0, v0.10.1, "
	          "v0.10.2, v0.10.3, v1.0.0, v1.1.0, v1.1.1, v1.1.2, v1.1.3, v1.2.0, v1.2.1, v1.2.2, v1.3.0, v1.3.1, "
	          "v1.3.2, v1.4.0, v1.4.1, v1.4.2, r1.4.3, latest");

	// Names are matched exactly.
	auto upper = CaptureError([]() { SerializationCompatibility::FromString("LATEST"); });
	EXPECT_EQ(upper.Type(), ExceptionType::INVALID_INPUT);
}

} // namespace
} // namespace vellum
