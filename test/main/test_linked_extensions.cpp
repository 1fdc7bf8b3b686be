#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/main/extension/linked_extensions.hpp"
#include "vellum/main/extension_callback.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_install_info.hpp"
#include "vellum/main/extension_manager.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vellum {
namespace {

struct LoadedRecorder : public ExtensionCallback {
	explicit LoadedRecorder(std::vector<std::string> &events) : events(events) {}
	void OnExtensionLoaded(DatabaseInstance &db, const std::string &name) override { events.push_back(name); }
	std::vector<std::string> &events;
};

//! A linked extension whose load fails the first time it runs.
class FailingOnceExtension : public Extension {
public:
	void Load(ExtensionLoader &loader) override {
		if (failures_left > 0) {
			failures_left--;
			throw InvalidInputException("the linked sample is not ready");
		}
		loader.SetDescription("ignored: a linked load records no description");
	}
	std::string Name() override { return "Failing_Once"; }
	std::string Version() const override { return "v9.9.9"; }
	static int failures_left;
};
int FailingOnceExtension::failures_left = 1;

//! The linked extensions in the order a starting database loads them.
std::vector<std::string> ExpectedStartupOrder() {
	std::vector<std::string> result;
	auto linked = LinkedExtensions();
	for (auto name : {"parquet", "icu", "json", "jemalloc", "autocomplete", "core_functions"}) {
		if (std::find(linked.begin(), linked.end(), name) != linked.end()) {
			result.push_back(name);
		}
	}
	return result;
}

TEST(LinkedExtensions, AStartingDatabaseLoadsEveryLinkedExtensionAsStaticallyLinked) {
	Vellum db;
	auto &manager = ExtensionManager::Get(*db.instance);
	auto linked = LinkedExtensions();
	ASSERT_NE(std::find(linked.begin(), linked.end(), "core_functions"), linked.end());
	for (auto &name : linked) {
		SCOPED_TRACE(name);
		auto info = manager.GetExtensionInfo(name);
		ASSERT_TRUE(info);
		EXPECT_TRUE(info->IsLoaded());
		ASSERT_TRUE(info->install_record);
		EXPECT_EQ(info->install_record->mode, ExtensionInstallMode::STATICALLY_LINKED);
		EXPECT_TRUE(info->install_record->full_path.empty());
		EXPECT_FALSE(info->install_record->version.empty());
	}
	// a name that is no linked extension is no error
	EXPECT_EQ(ExtensionHelper::LoadExtension(db, "core_functions"), ExtensionLoadResult::LOADED_EXTENSION);
	EXPECT_EQ(ExtensionHelper::LoadExtension(db, "CORE_FUNCTIONS"), ExtensionLoadResult::NOT_LOADED);
	EXPECT_EQ(ExtensionHelper::LoadExtension(db, "longwire"), ExtensionLoadResult::NOT_LOADED);
	EXPECT_TRUE(LoadedExtensionTestPaths().empty());
}

TEST(LinkedExtensions, StartUpLoadsInTheFixedOrderOnceAndOnlyWhenAskedTo) {
	DBConfig config;
	config.options.load_linked_extensions = false;
	Vellum db(nullptr, &config);
	for (auto &name : LinkedExtensions()) {
		EXPECT_FALSE(db.ExtensionIsLoaded(name)) << name;
	}
	std::vector<std::string> loaded;
	db.instance->config.extension_callbacks.push_back(make_uniq<LoadedRecorder>(loaded));
	ExtensionHelper::LoadAllExtensions(db);
	EXPECT_EQ(loaded, ExpectedStartupOrder());
	ExtensionHelper::LoadAllExtensions(db);
	EXPECT_EQ(loaded, ExpectedStartupOrder()) << "a second start-up pass loads nothing again";
}

TEST(LinkedExtensions, AFailingLinkedLoadPropagatesAndLeavesTheExtensionNotLoaded) {
	Vellum db;
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { db.LoadStaticExtension<FailingOnceExtension>(); }),
	          "the linked sample is not ready");
	auto &manager = ExtensionManager::Get(*db.instance);
	EXPECT_FALSE(manager.ExtensionIsLoaded("failing_once"));
	db.LoadStaticExtension<FailingOnceExtension>();
	auto info = manager.GetExtensionInfo("failing_once");
	ASSERT_TRUE(info && info->install_record);
	EXPECT_TRUE(info->IsLoaded());
	EXPECT_EQ(info->install_record->version, "v9.9.9");
	EXPECT_FALSE(info->description_record) << "a loader made from a name has no load record";
}

TEST(LinkedExtensions, TheDefaultVersionIsTheReleaseOrTheSourceIdentifier) {
	std::string version = Extension::DefaultVersion();
	if (ExtensionHelper::IsRelease(Vellum::LibraryVersion())) {
		EXPECT_EQ(version, Vellum::LibraryVersion());
	} else {
		EXPECT_EQ(version, Vellum::SourceID());
	}
	std::string source_id = Vellum::SourceID();
	EXPECT_EQ(source_id.size(), 10u);
	EXPECT_EQ(source_id.find_first_not_of("0123456789abcdef"), std::string::npos);
}

} // namespace
} // namespace vellum
