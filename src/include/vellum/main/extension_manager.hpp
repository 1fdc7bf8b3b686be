#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/vector.hpp"

#include <mutex>
#include <string>

namespace vellum {

class DatabaseInstance;

//! What the database knows of one extension it loaded or tried to load.
struct ExtensionInfo {
	bool is_loaded = false;
};

//! The extensions of a database, loaded or attempted.
//!
//! Least form: the registry and its lookups; loading comes with extension management.
class ExtensionManager {
public:
	explicit ExtensionManager(DatabaseInstance &db);

	//! Whether the extension is held and marked loaded.
	bool ExtensionIsLoaded(const std::string &name);
	//! The names of every extension held, in the registry's order.
	vector<std::string> GetExtensions();

private:
	DatabaseInstance &db;
	std::mutex lock;
	case_insensitive_tree_t<ExtensionInfo> loaded_extensions_info;
};

} // namespace vellum
