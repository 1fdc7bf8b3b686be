#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/extension_repository.hpp"
#include "vellum/main/extension_helper.hpp"

#include "../helpers/error_capture.hpp"
#include "extension_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

TEST(ExtensionDirectories, VersionNamesAndUrlTemplates) {
	EXPECT_TRUE(ExtensionHelper::IsRelease("v1.4.3"));
	EXPECT_FALSE(ExtensionHelper::IsRelease("v1.5.0-dev12"));
	EXPECT_EQ(ExtensionHelper::NormalizeVersionTag("1.4.3"), "v1.4.3");
	EXPECT_EQ(ExtensionHelper::NormalizeVersionTag("v1.4.3"), "v1.4.3");
	EXPECT_EQ(ExtensionHelper::NormalizeVersionTag(""), "");
	auto components = ExtensionHelper::PathComponents();
	ASSERT_EQ(components.size(), 2u);
	EXPECT_EQ(components[0], ExtensionHelper::GetVersionDirectoryName());
	EXPECT_EQ(components[1], Vellum::Platform());

	ExtensionRepository repository("", "http://repo.example");
	auto plain = ExtensionHelper::ExtensionUrlTemplate(nullptr, repository, "");
	EXPECT_EQ(plain, "http://repo.example/${REVISION}/${PLATFORM}/${NAME}.vellum_extension.gz");
	EXPECT_EQ(ExtensionHelper::ExtensionFinalizeUrlTemplate(plain, "geo"),
	          "http://repo.example/" + components[0] + "/" + components[1] + "/geo.vellum_extension.gz");
	EXPECT_EQ(ExtensionHelper::ExtensionUrlTemplate(nullptr, repository, "v2.0.0"),
	          "http://repo.example/${NAME}/v2.0.0/${REVISION}/${PLATFORM}/${NAME}.vellum_extension.gz");
}

TEST(ExtensionDirectories, RepositoriesByAliasAndUrl) {
	auto core = ExtensionRepository::GetCoreRepository();
	EXPECT_EQ(core.name, "core");
	EXPECT_FALSE(core.path.empty());
	EXPECT_EQ(ExtensionRepository::GetRepository(core.path), "core");
	EXPECT_EQ(ExtensionRepository::GetRepository("http://elsewhere.example"), "http://elsewhere.example");
	EXPECT_EQ(ExtensionRepository::TryGetRepositoryUrl("no_such_alias"), "");
	EXPECT_EQ(ExtensionRepository::GetRepositoryByUrl("").name, "core");
	EXPECT_EQ(ExtensionRepository::GetRepositoryByUrl("/local/repo").ToReadableString(), "/local/repo");

	DBConfig config;
	EXPECT_EQ(ExtensionRepository::GetDefaultRepository(&config).name, "core");
	config.options.custom_extension_repo = core.path;
	auto custom = ExtensionRepository::GetDefaultRepository(&config);
	EXPECT_EQ(custom.name, "") << "a configured repository has no alias, even at a built-in path";
	EXPECT_EQ(custom.path, core.path);
}

TEST(ExtensionDirectories, TheLocalDirectoryIsTheRootThenVersionThenPlatform) {
	extension_test::TemporaryDirectory directory;
	DBConfig config;
	config.options.load_linked_extensions = false;
	config.options.extension_directory = directory.Join("root");
	Vellum db(nullptr, &config);
	auto &fs = db.GetFileSystem();
	auto expected =
	    directory.Join("root") + "/" + ExtensionHelper::GetVersionDirectoryName() + "/" + Vellum::Platform();
	EXPECT_EQ(ExtensionHelper::GetExtensionDirectoryPath(*db.instance, fs), expected);
	EXPECT_FALSE(fs.DirectoryExists(expected)) << "resolving creates nothing";
	EXPECT_EQ(ExtensionHelper::ExtensionDirectory(*db.instance, fs), expected);
	EXPECT_TRUE(fs.DirectoryExists(expected));

	// without a configured directory: the home directory, which must exist
	db.instance->config.options.extension_directory.clear();
	auto home = fs.GetHomeDirectory();
	if (!home.empty() && fs.DirectoryExists(home)) {
		EXPECT_EQ(ExtensionHelper::DefaultExtensionFolder(fs), home + "/.vellum/extensions");
	}
}

} // namespace
} // namespace vellum
