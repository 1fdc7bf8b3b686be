#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class DatabaseInstance;
class MetaTransaction;

//! Whether a database or a transaction has become unusable, with the message of the error that
//! caused it. The database's checker is shared by all its connections; a transaction's belongs
//! to the one connection that runs it. `IsInvalidated` reads an atomic flag without the lock,
//! so any connection can test the state without waiting.
class ValidChecker {
public:
	explicit ValidChecker(DatabaseInstance &db);

	//! Marks the owner unusable; a later call replaces the message.
	void Invalidate(std::string error);
	//! False whenever the database's `disable_database_invalidation` option is on.
	bool IsInvalidated();
	std::string InvalidatedMessage();

	static ValidChecker &Get(DatabaseInstance &db);
	static ValidChecker &Get(MetaTransaction &transaction);

	template <class T>
	static void Invalidate(T &owner, std::string error) {
		Get(owner).Invalidate(std::move(error));
	}
	template <class T>
	static bool IsInvalidated(T &owner) {
		return Get(owner).IsInvalidated();
	}

private:
	std::mutex invalidate_lock;
	std::atomic<bool> is_invalidated;
	std::string invalidated_msg;
	DatabaseInstance &db;
};

} // namespace vellum
