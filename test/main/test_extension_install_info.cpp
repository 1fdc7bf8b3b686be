#include "vellum/main/extension_install_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"

#include "../common/serialization_test_helpers.hpp"
#include "../helpers/error_capture.hpp"
#include "extension_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

TEST(SerializeExtensionInstallInfo, SideFileBytes) {
	ExtensionInstallInfo info;
	info.mode = ExtensionInstallMode::CUSTOM_PATH;
	info.full_path = "/x";
	EXPECT_EQ(ToBytes(info), (Bytes{0x64, 0x00, 0x02, 0x65, 0x00, 0x02, 0x2F, 0x78, 0xFF, 0xFF}));

	ExtensionInstallInfo empty;
	empty.mode = ExtensionInstallMode::REPOSITORY;
	EXPECT_EQ(ToBytes(empty), Concat({ByteProperty(100, 1), END}));
	auto read = FromBytes<ExtensionInstallInfo>(ToBytes(empty));
	EXPECT_EQ(read->mode, ExtensionInstallMode::REPOSITORY);
	EXPECT_EQ(read->full_path, "");
	EXPECT_EQ(read->etag, "");

	ExtensionInstallInfo full;
	full.mode = ExtensionInstallMode::REPOSITORY;
	full.full_path = "https://repo/x.gz";
	full.repository_url = "https://repo";
	full.version = "v1.2.3";
	full.etag = "\"abc\"";
	auto full_read = FromBytes<ExtensionInstallInfo>(ToBytes(full));
	EXPECT_EQ(full_read->full_path, full.full_path);
	EXPECT_EQ(full_read->repository_url, full.repository_url);
	EXPECT_EQ(full_read->version, full.version);
	EXPECT_EQ(full_read->etag, full.etag);
}

TEST(SerializeExtensionInstallInfo, PropertyNamesFollowTheFormat) {
	EXPECT_EQ(PropertyNames(ExtensionInstallInfo()),
	          (std::vector<std::string>{"100 mode", "101 full_path", "102 repository_url", "103 version", "104 etag"}));
}

TEST(ExtensionInstallInfoFile, ARecordComesBackFromItsSideFile) {
	extension_test::TemporaryDirectory directory;
	auto fs = FileSystem::CreateLocal();
	auto path = directory.Join("geo.vellum_extension.info");
	ExtensionInstallInfo info;
	info.mode = ExtensionInstallMode::REPOSITORY;
	info.full_path = "http://repo.example/v0.1.0/linux_amd64/geo.vellum_extension.gz";
	info.repository_url = "http://repo.example";
	info.version = "v2.0.1";
	info.etag = "\"abc\"";
	{
		BufferedFileWriter writer(*fs, path);
		BinarySerializer::Serialize(info, writer);
		writer.Sync();
	}
	auto bytes = ToBytes(info);
	EXPECT_EQ(extension_test::ReadFile(path), std::string(bytes.begin(), bytes.end()));
	auto read = ExtensionInstallInfo::TryReadInfoFile(*fs, path, "geo");
	EXPECT_EQ(read->mode, info.mode);
	EXPECT_EQ(read->full_path, info.full_path);
	EXPECT_EQ(read->repository_url, info.repository_url);
	EXPECT_EQ(read->version, info.version);
	EXPECT_EQ(read->etag, info.etag);

	auto missing = directory.Join("none.vellum_extension.info");
	EXPECT_EQ(ExtensionInstallInfo::TryReadInfoFile(*fs, missing, "none")->mode, ExtensionInstallMode::UNKNOWN);
	EXPECT_FALSE(fs->FileExists(missing)) << "reading creates nothing";
}

TEST(ExtensionInstallInfoFile, EmptyOrUndecodableSideFilesAskForAReinstall) {
	extension_test::TemporaryDirectory directory;
	auto fs = FileSystem::CreateLocal();
	const std::string hint = "Try reinstalling the extension using 'FORCE INSTALL geo;'";
	struct Case {
		const char *what;
		std::string content;
		bool empty;
	};
	const Case cases[] = {
	    {"no bytes", "", true},
	    {"only the end marker", "\xFF\xFF", false},
	    {"no end marker", std::string("\x64\x00\x02", 3), false},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.what);
		auto path = directory.Join("geo.vellum_extension.info");
		extension_test::WriteFile(path, row.content);
		auto message = ErrorMessage<IOException>([&] { ExtensionInstallInfo::TryReadInfoFile(*fs, path, "geo"); });
		auto prefix = "Failed to read info file for 'geo' extension: '" + path + "'.\n";
		if (row.empty) {
			EXPECT_EQ(message, prefix + "The file appears to be empty!\n" + hint);
		} else {
			EXPECT_EQ(message.rfind(prefix + "A serialization error occurred: '", 0), 0u) << message;
			EXPECT_EQ(message.substr(message.size() - hint.size() - 2), "'\n" + hint) << message;
		}
	}
	// only the mode and the version: the rest stays empty
	auto path = directory.Join("partial.vellum_extension.info");
	extension_test::WriteFile(path, std::string("\x64\x00\x01\x67\x00\x02v1\xFF\xFF", 10));
	auto read = ExtensionInstallInfo::TryReadInfoFile(*fs, path, "partial");
	EXPECT_EQ(read->mode, ExtensionInstallMode::REPOSITORY);
	EXPECT_EQ(read->version, "v1");
	EXPECT_EQ(read->full_path, "");
	EXPECT_EQ(read->repository_url, "");
	EXPECT_EQ(read->etag, "");
}

} // namespace
} // namespace vellum
