#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_callback.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_install_info.hpp"
#include "vellum/main/extension_manager.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellum {
namespace {

//! Writes every load hook into a shared list; the list has its own lock because loads of
//! different extensions may run on different threads.
struct LoadRecorder : public ExtensionCallback {
	LoadRecorder(std::vector<std::string> &events, std::mutex &lock) : events(events), lock(lock) {}
	void OnBeginExtensionLoad(DatabaseInstance &db, const std::string &name) override { Add("begin " + name); }
	void OnExtensionLoaded(DatabaseInstance &db, const std::string &name) override { Add("loaded " + name); }
	void OnExtensionLoadFail(DatabaseInstance &db, const std::string &name, const ErrorData &error) override {
		Add("failed " + name + ": " + error.RawMessage());
	}
	void Add(const std::string &event) {
		std::lock_guard<std::mutex> guard(lock);
		events.push_back(event);
	}
	std::vector<std::string> &events;
	std::mutex &lock;
};

struct ThrowingBegin : public ExtensionCallback {
	void OnBeginExtensionLoad(DatabaseInstance &db, const std::string &name) override {
		throw InvalidInputException("the embedding program refuses %s", name);
	}
};

class ExtensionManagerTest : public ::testing::Test {
protected:
	void SetUp() override {
		DBConfig config;
		config.options.load_linked_extensions = false;
		db = make_uniq<Vellum>(nullptr, &config);
		db->instance->config.extension_callbacks.push_back(make_uniq<LoadRecorder>(events, events_lock));
	}
	ExtensionManager &Manager() { return ExtensionManager::Get(*db->instance); }
	std::vector<std::string> Events() {
		std::lock_guard<std::mutex> guard(events_lock);
		return events;
	}
	static ExtensionInstallInfo Record(const std::string &version) {
		ExtensionInstallInfo info;
		info.mode = ExtensionInstallMode::CUSTOM_PATH;
		info.version = version;
		return info;
	}

	unique_ptr<Vellum> db;
	std::mutex events_lock;
	std::vector<std::string> events;
};

TEST(ExtensionNames, NormalisationKeysNamesAliasesAndPaths) {
	struct Case {
		const char *text;
		const char *name;
		bool full_path;
	};
	const Case cases[] = {
	    {"json", "json", false},
	    {"JSON", "json", false},
	    {"/opt/ext/Json.vellum_extension", "json", true},
	    {"dir\\Json.vellum_extension", "json", true},
	    {"dir/My_Ext.release.vellum_extension", "my_ext", true},
	    {"foo.bar", "foo", true},
	    {"dir/.hidden", "", true},
	    {"dir/", "dir", true},
	    {"Some_Name", "some_name", false},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(ExtensionHelper::GetExtensionName(row.text), row.name);
		EXPECT_EQ(ExtensionHelper::IsFullPath(row.text), row.full_path);
	}
	// every alias keys the entry of the extension it stands for, in any case and as a path
	ASSERT_GT(ExtensionHelper::ExtensionAliasCount(), 0u);
	for (idx_t index = 0; index < ExtensionHelper::ExtensionAliasCount(); index++) {
		auto alias = ExtensionHelper::GetExtensionAlias(index);
		SCOPED_TRACE(alias.alias);
		EXPECT_EQ(ExtensionHelper::GetExtensionName(StringUtil::Upper(alias.alias)), alias.extension);
		EXPECT_EQ(ExtensionHelper::GetExtensionName(std::string("/x/") + alias.alias + ".vellum_extension"),
		          alias.extension);
	}
}

TEST_F(ExtensionManagerTest, ALoadEndsLoadedOnceAndLaterLoadsReturnAtOnce) {
	EXPECT_FALSE(Manager().GetExtensionInfo("sample"));
	auto load = Manager().BeginLoad("Sample");
	ASSERT_TRUE(load);
	EXPECT_EQ(load->extension_name, "sample");
	auto info = Manager().GetExtensionInfo("/some/dir/SAMPLE.vellum_extension");
	ASSERT_TRUE(info) << "the entry exists while its first load runs";
	EXPECT_FALSE(info->IsLoaded());
	EXPECT_FALSE(Manager().ExtensionIsLoaded("sample"));

	load->FinishLoad(Record("v1"));
	load.reset();
	EXPECT_TRUE(Manager().ExtensionIsLoaded("SAMPLE"));
	EXPECT_TRUE(db->instance->ExtensionIsLoaded("sample"));
	ASSERT_TRUE(info->install_record);
	EXPECT_EQ(info->install_record->version, "v1");
	EXPECT_EQ(info->install_record->mode, ExtensionInstallMode::CUSTOM_PATH);

	EXPECT_FALSE(Manager().BeginLoad("sample"));
	EXPECT_FALSE(Manager().BeginLoad("dir\\Sample.vellum_extension"));
	EXPECT_EQ(Events(), (std::vector<std::string>{"begin sample", "loaded sample"}))
	    << "a load of a loaded extension fires no hook";
	auto names = Manager().GetExtensions();
	EXPECT_NE(std::find(names.begin(), names.end(), "sample"), names.end());
}

TEST_F(ExtensionManagerTest, AFailedLoadLeavesTheEntryNotLoadedAndCanBeRetried) {
	{
		auto load = Manager().BeginLoad("flaky");
		ASSERT_TRUE(load);
		load->LoadFail(ErrorData(ExceptionType::IO, "disk on fire"));
	}
	auto info = Manager().GetExtensionInfo("flaky");
	ASSERT_TRUE(info);
	EXPECT_FALSE(info->IsLoaded());
	EXPECT_FALSE(info->install_record);
	EXPECT_FALSE(Manager().ExtensionIsLoaded("flaky"));
	{
		auto retry = Manager().BeginLoad("FLAKY");
		ASSERT_TRUE(retry) << "a failed load can be retried";
		retry->FinishLoad(Record("v2"));
	}
	EXPECT_TRUE(Manager().ExtensionIsLoaded("flaky"));
	EXPECT_EQ(Events(),
	          (std::vector<std::string>{"begin flaky", "failed flaky: disk on fire", "begin flaky", "loaded flaky"}));
}

TEST_F(ExtensionManagerTest, ABeginHookThatThrowsReleasesTheLoadLock) {
	db->instance->config.extension_callbacks.push_back(make_uniq<ThrowingBegin>());
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { Manager().BeginLoad("refused"); }),
	          "the embedding program refuses refused");
	db->instance->config.extension_callbacks.pop_back();
	auto info = Manager().GetExtensionInfo("refused");
	ASSERT_TRUE(info);
	EXPECT_FALSE(info->IsLoaded());
	// the lock was released: a second load neither blocks nor finds the extension loaded
	auto load = Manager().BeginLoad("refused");
	ASSERT_TRUE(load);
	load->FinishLoad(Record("v1"));
}

TEST_F(ExtensionManagerTest, ConcurrentLoadsOfOneExtensionRunOneAfterAnother) {
	// The first load holds the lock; a second thread must wait, and then find the
	// extension loaded when the first succeeds, or load it itself when the first failed.
	for (bool first_succeeds : {true, false}) {
		SCOPED_TRACE(first_succeeds ? "first succeeds" : "first fails");
		auto name = std::string(first_succeeds ? "shared_ok" : "shared_fail");
		auto first = Manager().BeginLoad(name);
		ASSERT_TRUE(first);
		std::atomic<bool> second_started{false};
		std::atomic<bool> second_returned{false};
		bool second_got_load = false;
		std::thread second([&] {
			second_started = true;
			auto load = Manager().BeginLoad(name);
			second_returned = true;
			second_got_load = load != nullptr;
			if (load) {
				load->FinishLoad(Record("second"));
			}
		});
		while (!second_started) {
			std::this_thread::yield();
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		EXPECT_FALSE(second_returned) << "the second load waits for the first";
		if (first_succeeds) {
			first->FinishLoad(Record("first"));
		} else {
			first->LoadFail(ErrorData(ExceptionType::IO, "broken"));
		}
		first.reset();
		second.join();
		EXPECT_EQ(second_got_load, !first_succeeds);
		auto info = Manager().GetExtensionInfo(name);
		ASSERT_TRUE(info && info->install_record);
		EXPECT_EQ(info->install_record->version, first_succeeds ? "first" : "second");
	}
	auto events = Events();
	EXPECT_EQ(std::count(events.begin(), events.end(), "begin shared_ok"), 1);
	EXPECT_EQ(std::count(events.begin(), events.end(), "begin shared_fail"), 2);
}

TEST_F(ExtensionManagerTest, LoadsOfDifferentExtensionsDoNotWaitForEachOther) {
	auto first = Manager().BeginLoad("alpha");
	ASSERT_TRUE(first);
	std::thread other([&] {
		auto load = Manager().BeginLoad("beta");
		ASSERT_TRUE(load);
		load->FinishLoad(Record("v1"));
	});
	other.join();
	EXPECT_TRUE(Manager().ExtensionIsLoaded("beta"));
	first->FinishLoad(Record("v1"));
}

} // namespace
} // namespace vellum
