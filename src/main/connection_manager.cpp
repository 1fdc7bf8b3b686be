#include "vellum/main/connection_manager.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_callback.hpp"

namespace vellum {

ConnectionManager::ConnectionManager() : connection_count(0), current_connection_id(0) {}

ConnectionManager &ConnectionManager::Get(DatabaseInstance &db) {
	return db.GetConnectionManager();
}

ConnectionManager &ConnectionManager::Get(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetConnectionManager();
}

void ConnectionManager::AddConnection(ClientContext &context) {
	std::lock_guard<std::mutex> guard(connections_lock);
	for (auto &callback : DBConfig::GetConfig(context).extension_callbacks) {
		callback->OnConnectionOpened(context);
	}
	connections[&context] = std::weak_ptr<ClientContext>(context.shared_from_this());
	connection_count = connections.size();
}

void ConnectionManager::RemoveConnection(ClientContext &context) {
	std::lock_guard<std::mutex> guard(connections_lock);
	for (auto &callback : DBConfig::GetConfig(context).extension_callbacks) {
		callback->OnConnectionClosed(context);
	}
	connections.erase(&context);
	connection_count = connections.size();
}

void ConnectionManager::AssignConnectionId(Connection &connection) {
	connection.context->SetConnectionId(++current_connection_id);
}

idx_t ConnectionManager::GetConnectionCount() const {
	return connection_count;
}

vector<shared_ptr<ClientContext>> ConnectionManager::GetConnectionList() {
	std::lock_guard<std::mutex> guard(connections_lock);
	vector<shared_ptr<ClientContext>> result;
	for (auto entry = connections.begin(); entry != connections.end();) {
		auto context = entry->second.lock();
		if (!context) {
			entry = connections.erase(entry);
			connection_count = connections.size();
			continue;
		}
		result.push_back(std::move(context));
		entry++;
	}
	return result;
}

} // namespace vellum
