#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/parsed_extension_metadata.hpp"
#include "vellum/main/extension_helper.hpp"

#include "../helpers/error_capture.hpp"
#include "extension_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

using extension_test::BuildFooter;
using extension_test::FooterFields;

//! The footer fields of a file built for this engine.
FooterFields MatchingFields() {
	FooterFields fields;
	fields.engine_version = ExtensionHelper::GetVersionDirectoryName();
	fields.platform = Vellum::Platform();
	return fields;
}

ParsedExtensionMetaData Parse(const FooterFields &fields) {
	auto bytes = BuildFooter(fields);
	return ExtensionHelper::ParseExtensionMetaData(bytes.data() + bytes.size() - 512);
}

TEST(ExtensionFooter, AMatchingFooterParsesFieldByField) {
	auto fields = MatchingFields();
	fields.extension_version = "f5aad68";
	auto metadata = Parse(fields);
	EXPECT_TRUE(metadata.AppearsValid());
	EXPECT_EQ(metadata.abi_type, ExtensionABIType::CPP);
	EXPECT_EQ(metadata.extension_version, "f5aad68");
	EXPECT_EQ(metadata.engine_version, ExtensionHelper::GetVersionDirectoryName());
	EXPECT_EQ(metadata.platform, Vellum::Platform());
	EXPECT_EQ(metadata.signature.size(), 256u);
	EXPECT_EQ(metadata.GetInvalidMetadataError(), "");

	fields.abi_type = "";
	EXPECT_EQ(Parse(fields).abi_type, ExtensionABIType::CPP) << "an empty ABI field means CPP";
	fields.abi_type = "C_STRUCT_UNSTABLE";
	auto unstable = Parse(fields);
	EXPECT_EQ(unstable.abi_type, ExtensionABIType::C_STRUCT_UNSTABLE);
	EXPECT_EQ(unstable.GetInvalidMetadataError(), "");
}

TEST(ExtensionFooter, TheMagicValueDecidesWhetherTheFooterIsOne) {
	std::string zeros(512, '\0');
	auto metadata = ExtensionHelper::ParseExtensionMetaData(zeros.data());
	EXPECT_EQ(metadata.magic_value, "");
	EXPECT_FALSE(metadata.AppearsValid());
	EXPECT_EQ(metadata.abi_type, ExtensionABIType::UNKNOWN);
	EXPECT_EQ(metadata.GetInvalidMetadataError(),
	          "The file is not a Vellum extension. The metadata at the end of the file is invalid");

	auto fields = MatchingFields();
	fields.magic = "4x";
	EXPECT_FALSE(Parse(fields).AppearsValid());
	fields.magic = std::string("4\0\0", 3);
	EXPECT_TRUE(Parse(fields).AppearsValid());
	// a field without any NUL is taken whole
	fields.extension_version = std::string(32, 'v');
	EXPECT_EQ(Parse(fields).extension_version, std::string(32, 'v'));
}

TEST(ExtensionFooter, MismatchesAreWordedForTheUser) {
	const auto engine_version = ExtensionHelper::GetVersionDirectoryName();
	const auto platform = Vellum::Platform();
	const std::string version_sentence =
	    "The file was built specifically for Vellum version 'v0.0.0-other' and can only be loaded with that "
	    "version of Vellum. (this version of Vellum is '" +
	    engine_version + "')";
	const std::string platform_sentence = "he file was built for the platform 'beos_m68k\\x01', but we can only load "
	                                      "extensions built for platform '" +
	                                      platform + "'.";
	struct Case {
		const char *abi;
		const char *version;
		const char *platform;
		std::string error;
	};
	const Case cases[] = {
	    {"CPP", "v0.0.0-other", nullptr, version_sentence},
	    {"CPP", nullptr, "beos_m68k\x01", "T" + platform_sentence},
	    {"CPP", "v0.0.0-other", "beos_m68k\x01", version_sentence + " Also, t" + platform_sentence},
	    {"C_STRUCT", "v1.2.0", nullptr, ""},
	    {"C_STRUCT", "v1.0.9", nullptr, ""},
	    {"C_STRUCT", "v1.2.1", nullptr,
	     "The file was built for Vellum C API version 'v1.2.1', but we can only load extensions built for Vellum C "
	     "API 'v1.2.0' and lower."},
	    {"C_STRUCT", "v1.3.0", nullptr,
	     "The file was built for Vellum C API version 'v1.3.0', but we can only load extensions built for Vellum C "
	     "API 'v1.2.0' and lower."},
	    {"C_STRUCT", "v2.0.0", nullptr,
	     "The file was built for Vellum C API version 'v2.0.0', but we can only load extensions built for Vellum C "
	     "API 'v1.x.y'."},
	    {"C_STRUCT", "1.2.0", nullptr,
	     "The file was built for Vellum C API version '1.2.0', which failed to parse as a recognized version string"},
	    {"C_STRUCT", "v1.2", nullptr,
	     "The file was built for Vellum C API version 'v1.2', which failed to parse as a recognized version string"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(std::string(row.abi) + " " + (row.version ? row.version : "-"));
		auto fields = MatchingFields();
		fields.abi_type = row.abi;
		if (row.version) {
			fields.engine_version = row.version;
		}
		if (row.platform) {
			fields.platform = row.platform;
		}
		auto metadata = Parse(fields);
		EXPECT_EQ(metadata.GetInvalidMetadataError(), row.error);
	}

	auto fields = MatchingFields();
	fields.abi_type = "WASM";
	auto metadata = Parse(fields);
	EXPECT_EQ(metadata.abi_type, ExtensionABIType::UNKNOWN);
	EXPECT_EQ(metadata.engine_version, "unknown");
	// bad input from a file, not an internal error that would invalidate the database
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { metadata.GetInvalidMetadataError(); }),
	          "Unknown ABI type for extension: 'WASM'");
}

TEST(ExtensionFooter, AFileIsReadFromItsLast512Bytes) {
	extension_test::TemporaryDirectory directory;
	auto fs = FileSystem::CreateLocal();
	auto footer = BuildFooter(MatchingFields());
	auto complete = directory.Join("complete.vellum_extension");
	extension_test::WriteFile(complete, std::string(1000, 'x') + footer);
	auto handle = fs->OpenFile(complete, FileFlags::FILE_FLAGS_READ);
	EXPECT_EQ(ExtensionHelper::ParseExtensionMetaData(*handle).GetInvalidMetadataError(), "");

	auto exact = directory.Join("exact.vellum_extension");
	extension_test::WriteFile(exact, footer.substr(footer.size() - 512));
	handle = fs->OpenFile(exact, FileFlags::FILE_FLAGS_READ);
	EXPECT_TRUE(ExtensionHelper::ParseExtensionMetaData(*handle).AppearsValid());

	auto short_file = directory.Join("short.vellum_extension");
	extension_test::WriteFile(short_file, footer.substr(footer.size() - 511));
	handle = fs->OpenFile(short_file, FileFlags::FILE_FLAGS_READ);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { ExtensionHelper::ParseExtensionMetaData(*handle); }),
	          "File '" + short_file +
	              "' is not a Vellum extension. Valid Vellum extensions must be at least 512 bytes");
}

} // namespace
} // namespace vellum
