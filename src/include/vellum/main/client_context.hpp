#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/setting_info.hpp"
#include "vellum/transaction/transaction_context.hpp"

#include <string>

namespace vellum {

class DatabaseInstance;
class Logger;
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
};

} // namespace vellum
