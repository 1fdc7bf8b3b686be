#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <iosfwd>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;
class ErrorData;
class MetaTransaction;
class PreparedStatementData;
class SQLStatement;
struct PendingQueryParameters;

//! How a statement is being prepared: for later executions, or for one immediate execution.
enum class PreparedStatementMode : uint8_t { PREPARE_ONLY = 0, PREPARE_AND_EXECUTE = 1 };

//! A state's answer to the prepare and execute hooks: ATTEMPT_REBIND makes the statement be
//! planned again.
enum class RebindQueryInfo : uint8_t { NO_REBIND = 0, ATTEMPT_REBIND = 1 };

//! What the execute hook of a state is told.
struct PreparedStatementCallbackInfo {
	PreparedStatementCallbackInfo(PreparedStatementData &prepared_statement, const PendingQueryParameters &parameters)
	    : prepared_statement(prepared_statement), parameters(parameters) {}

	PreparedStatementData &prepared_statement;
	const PendingQueryParameters &parameters;
};

//! What the rebind hook of a state is told when an EXECUTE statement binds a stored
//! statement.
struct BindPreparedStatementCallbackInfo {
	explicit BindPreparedStatementCallbackInfo(PreparedStatementData &prepared_statement)
	    : prepared_statement(prepared_statement) {}

	PreparedStatementData &prepared_statement;
};

//! The base of objects that components attach to a connection to be told about its queries,
//! transactions, prepared statements and tasks. Every hook of the base does nothing (or
//! answers NO_REBIND).
class ClientContextState {
public:
	virtual ~ClientContextState();

	virtual void QueryBegin(ClientContext &context);
	virtual void QueryEnd();
	virtual void QueryEnd(ClientContext &context);
	virtual void QueryEnd(ClientContext &context, optional_ptr<ErrorData> error);
	virtual void TransactionBegin(MetaTransaction &transaction, ClientContext &context);
	virtual void TransactionCommit(MetaTransaction &transaction, ClientContext &context);
	virtual void TransactionRollback(MetaTransaction &transaction, ClientContext &context);
	virtual void TransactionRollback(MetaTransaction &transaction, ClientContext &context,
	                                 optional_ptr<ErrorData> error);
	//! Whether the state may ask for rebinds; when no state may, preparing takes no copy of
	//! the statement.
	virtual bool CanRequestRebind();
	//! Asked when planning a statement failed; ATTEMPT_REBIND retries once.
	virtual RebindQueryInfo OnPrepareError(ClientContext &context, SQLStatement &statement, ErrorData &error);
	virtual RebindQueryInfo OnFinalizePrepare(ClientContext &context, PreparedStatementData &prepared_statement,
	                                          PreparedStatementMode mode);
	virtual RebindQueryInfo OnExecutePrepared(ClientContext &context, PreparedStatementCallbackInfo &info,
	                                          RebindQueryInfo current_rebind);
	virtual RebindQueryInfo OnRebindPreparedStatement(ClientContext &context, BindPreparedStatementCallbackInfo &info,
	                                                  RebindQueryInfo current_rebind);
	virtual void WriteProfilingInformation(std::ostream &ss);
	//! A task of the connection starts on the calling thread.
	virtual void OnTaskStart(ClientContext &context);
	//! A task of the connection stops on the calling thread; must not throw.
	virtual void OnTaskStop(ClientContext &context);
};

//! The states of one connection by name. The lock is held only while the map is read or
//! changed; hooks run on snapshots, so they may register or remove states themselves.
class RegisteredStateManager {
public:
	//! The registered state of the name, made by the factory when there is none.
	template <class T, typename... ARGS>
	shared_ptr<T> GetOrCreate(const std::string &key, ARGS &&...args) {
		std::lock_guard<std::mutex> guard(lock);
		auto entry = registered_state.find(key);
		if (entry != registered_state.end()) {
			return shared_ptr<T>(std::static_pointer_cast<T>(entry->second));
		}
		auto state = shared_ptr<T>(std::make_shared<T>(std::forward<ARGS>(args)...));
		registered_state[key] = state;
		return state;
	}
	//! The state of the name, or null.
	shared_ptr<ClientContextState> Get(const std::string &key);
	//! Registers the state under the name, replacing an earlier one.
	void Insert(const std::string &key, shared_ptr<ClientContextState> state);
	void Remove(const std::string &key);
	//! A copy of every registered state, in the map's order.
	vector<shared_ptr<ClientContextState>> States();

private:
	std::mutex lock;
	std::unordered_map<std::string, shared_ptr<ClientContextState>> registered_state;
};

} // namespace vellum
