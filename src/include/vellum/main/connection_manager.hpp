#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vellum {

class ClientContext;
class Connection;
class DatabaseInstance;

//! The registry of the client contexts open on a database: it gives every connection its id,
//! tells the extensions' callbacks of opened and closed connections and lists the live
//! contexts. It never keeps a context alive. The map is guarded by its lock; the id counter and
//! the count are atomics read without it.
class ConnectionManager {
public:
	ConnectionManager();

	static ConnectionManager &Get(DatabaseInstance &db);
	static ConnectionManager &Get(ClientContext &context);

	//! Tells the callbacks, then registers the context (which must be held by a shared
	//! pointer).
	void AddConnection(ClientContext &context);
	//! Tells the callbacks, then unregisters the context.
	void RemoveConnection(ClientContext &context);
	//! Gives the connection's context the next id, starting at 1.
	void AssignConnectionId(Connection &connection);
	idx_t GetConnectionCount() const;
	//! The live registered contexts; entries of contexts that are gone are dropped.
	vector<shared_ptr<ClientContext>> GetConnectionList();

private:
	std::mutex connections_lock;
	std::unordered_map<ClientContext *, std::weak_ptr<ClientContext>> connections;
	std::atomic<idx_t> connection_count;
	std::atomic<idx_t> current_connection_id;
};

} // namespace vellum
