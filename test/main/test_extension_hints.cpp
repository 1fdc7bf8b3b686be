#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_helper.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

TEST(ExtensionHints, TheHintFollowsTheAutoloadSettings) {
	Vellum db;
	auto &options = db.instance->config.options;
	struct Case {
		const char *extension;
		bool autoload;
		bool autoinstall;
		std::string expected;
	};
	const Case cases[] = {
	    {"json", false, true,
	     "base error\n\nPlease try installing and loading the json extension by running:\nINSTALL json;\nLOAD "
	     "json;\n\nAlternatively, consider enabling auto-install and auto-load by running:\nSET "
	     "autoinstall_known_extensions=1;\nSET autoload_known_extensions=1;"},
	    {"json", true, false,
	     "base error\n\nPlease try installing the json extension by running:\nINSTALL json;\n\nAlternatively, "
	     "consider enabling autoinstall by running:\nSET autoinstall_known_extensions=1;"},
	    {"json", true, true, "base error"},
	    {"sample", true, true,
	     "base error\n\nPlease try installing and loading the sample extension:\nINSTALL sample;\nLOAD sample;\n\n"},
	    {"sample", false, false,
	     "base error\n\nPlease try installing and loading the sample extension:\nINSTALL sample;\nLOAD sample;\n\n"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(std::string(row.extension) + (row.autoload ? " autoload" : "") +
		             (row.autoinstall ? " autoinstall" : ""));
		options.autoload_known_extensions = row.autoload;
		options.autoinstall_known_extensions = row.autoinstall;
		EXPECT_EQ(ExtensionHelper::AddExtensionInstallHintToErrorMsg(*db.instance, "base error", row.extension),
		          row.expected);
	}
}

TEST(ExtensionHints, UnknownNamesGetSimilarKnownNames) {
	std::string message;
	EXPECT_FALSE(ExtensionHelper::CreateSuggestions("jsn", message));
	EXPECT_NE(message.find("Candidate extensions: "), std::string::npos) << message;
	EXPECT_NE(message.find("\"json\""), std::string::npos) << message;

	EXPECT_TRUE(ExtensionHelper::CreateSuggestions("JSON", message));
	EXPECT_EQ(message, "Extension \"JSON\" is an existing extension.\n");
	ASSERT_GT(ExtensionHelper::ExtensionAliasCount(), 0u);
	auto alias = ExtensionHelper::GetExtensionAlias(0).alias;
	EXPECT_TRUE(ExtensionHelper::CreateSuggestions(alias, message)) << "an alias is a known name";

	EXPECT_FALSE(ExtensionHelper::CreateSuggestions("zzzzzzzzzzzzqqqq", message));
	EXPECT_EQ(message, "");
}

TEST(ExtensionHints, TheDocumentationLinkNamesVersionPlatformAndExtension) {
	auto link = ExtensionHelper::ExtensionInstallDocumentationLink("json");
	auto expected_query =
	    "/docs/stable/extensions/troubleshooting?version=" + ExtensionHelper::GetVersionDirectoryName() +
	    "&platform=" + Vellum::Platform() + "&extension=json";
	EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
	EXPECT_NE(link.find(expected_query), std::string::npos) << link;
}

} // namespace
} // namespace vellum
