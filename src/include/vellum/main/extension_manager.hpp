#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class ErrorData;
struct ExtensionInstallInfo;

//! The description an extension registered while it loaded.
struct ExtensionDescription {
	std::string description;
};

//! The load state of one extension in one database. Created by the first attempt to load it
//! and kept for the manager's lifetime, so pointers to it stay valid. `loaded` goes from false
//! to true once and never back; the records are written only while `load_lock` is held, and
//! `loaded` is set before the install record is stored.
struct ExtensionInfo {
	ExtensionInfo();
	~ExtensionInfo();

	//! Held for the whole of one load of this extension.
	std::mutex load_lock;
	std::atomic<bool> loaded;
	//! How the loaded extension got onto the machine; null until the first successful load.
	unique_ptr<ExtensionInstallInfo> install_record;
	//! Null unless the extension registered a description.
	unique_ptr<ExtensionDescription> description_record;

	bool IsLoaded() const { return loaded.load(); }
};

//! One load in progress, owned by whoever began it: it holds the extension's load lock from
//! its construction to its destruction, so loads of one extension run one after another.
//! The loader ends it with FinishLoad or LoadFail and then destroys it.
class ExtensionActiveLoad {
public:
	//! Takes the entry's load lock, blocking while another load of the extension holds it.
	ExtensionActiveLoad(DatabaseInstance &db, ExtensionInfo &info, std::string extension_name);

	DatabaseInstance &db;
	std::unique_lock<std::mutex> load_lock;
	ExtensionInfo &info;
	//! The normalised name.
	std::string extension_name;

public:
	//! Marks the extension loaded, keeps a copy of the install record, runs the loaded hooks
	//! and logs the name. A hook's exception propagates; the extension stays loaded.
	void FinishLoad(const ExtensionInstallInfo &install_info);
	//! Runs the failure hooks and logs the error; the extension stays not loaded, so a later
	//! load starts afresh.
	void LoadFail(const ErrorData &error);
};

//! The registry of extension load state of one database instance, owned by it; any thread
//! may call it. `registry_lock` guards only the name map and is never held while a load lock
//! is taken, so the two locks are never nested. Names are normalised
//! (ExtensionHelper::GetExtensionName) and then compared byte for byte.
class ExtensionManager {
public:
	explicit ExtensionManager(DatabaseInstance &db);
	~ExtensionManager();

	static ExtensionManager &Get(DatabaseInstance &db);
	static ExtensionManager &Get(ClientContext &context);

	//! The entry of the extension (name, alias or path); null when none was ever loaded.
	optional_ptr<ExtensionInfo> GetExtensionInfo(const std::string &name);
	//! Whether the extension has an entry marked loaded.
	bool ExtensionIsLoaded(const std::string &name);
	//! The names of all entries, loaded or not, in name order.
	vector<std::string> GetExtensions();

	//! Null when the extension is loaded, also when it became loaded while this call waited
	//! for another load of it; otherwise the load in progress, holding the extension's lock,
	//! after the begin hooks ran. A hook's exception propagates with the lock released.
	unique_ptr<ExtensionActiveLoad> BeginLoad(const std::string &extension);

private:
	DatabaseInstance &db;
	std::mutex registry_lock;
	std::map<std::string, unique_ptr<ExtensionInfo>> entries;
};

} // namespace vellum
