#include "vellum/main/extension_install_info.hpp"

#include "../common/serialization_test_helpers.hpp"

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

} // namespace
} // namespace vellum
