#pragma once

#include <atomic>

namespace vellum {

class ClientContext;
class DatabaseInstance;

//! The cache of ranges of remote files that readers share, switched by the
//! `enable_external_file_cache` setting.
//!
//! Least form: the switch; nothing is cached until remote file readers exist.
class ExternalFileCache {
public:
	ExternalFileCache(DatabaseInstance &db, bool enable);

	//! Disabling drops every cached range.
	void SetEnabled(bool enable);
	bool IsEnabled() const;

	static ExternalFileCache &Get(DatabaseInstance &db);
	static ExternalFileCache &Get(ClientContext &context);

private:
	DatabaseInstance &db;
	std::atomic<bool> enable;
};

} // namespace vellum
