#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/setting_info.hpp"
#include "vellum/transaction/transaction_context.hpp"

#include <atomic>
#include <string>

namespace vellum {

class DatabaseInstance;
class Executor;
class Logger;
class RegisteredStateManager;
class Value;
struct ClientData;

//! The state of one connection. Every call of a connection runs under its context.
//!
//! This holds only what the code built so far needs: the connection's settings, its
//! logger and its client data.
class ClientContext {
public:
	ClientContext();
	//! A connection to the database; its client data gets the temporary database.
	explicit ClientContext(shared_ptr<DatabaseInstance> db);
	~ClientContext();

	//! The database the connection belongs to; null for a context made without one.
	shared_ptr<DatabaseInstance> db;
	//! Set to stop the running query; the executors of the query poll it. Any thread may set it.
	std::atomic<bool> interrupted {false};
	//! The states registered with the connection, told about its tasks.
	unique_ptr<RegisteredStateManager> registered_state;

	//! The connection's logger; null when logging was never set up for it.
	shared_ptr<Logger> logger;
	//! The connection's settings.
	ClientConfig config;
	//! The connection's long-lived objects.
	unique_ptr<ClientData> client_data;
	//! The connection's running transaction.
	TransactionContext transaction;

	//! The current value of a setting for this connection: LOCAL when the connection set
	//! it, INVALID (and `result` untouched) when it is not set.
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) const;

	//! Asks the running query to stop; takes no lock.
	void Interrupt();
	//! The executor of the active query; InternalException when no query is active.
	Executor &GetExecutor();
	//! The connection's id; all bits set until one is assigned.
	idx_t GetConnectionId() const;

private:
	idx_t connection_id;
};

} // namespace vellum
