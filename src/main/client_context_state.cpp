#include "vellum/main/client_context_state.hpp"

namespace vellum {

ClientContextState::~ClientContextState() = default;

void ClientContextState::QueryBegin(ClientContext &context) {}

void ClientContextState::QueryEnd() {}

void ClientContextState::QueryEnd(ClientContext &context) {
	QueryEnd();
}

void ClientContextState::QueryEnd(ClientContext &context, optional_ptr<ErrorData> error) {
	QueryEnd(context);
}

void ClientContextState::TransactionBegin(MetaTransaction &transaction, ClientContext &context) {}

void ClientContextState::TransactionCommit(MetaTransaction &transaction, ClientContext &context) {}

void ClientContextState::TransactionRollback(MetaTransaction &transaction, ClientContext &context) {}

void ClientContextState::TransactionRollback(MetaTransaction &transaction, ClientContext &context,
                                             optional_ptr<ErrorData> error) {
	TransactionRollback(transaction, context);
}

bool ClientContextState::CanRequestRebind() {
	return false;
}

RebindQueryInfo ClientContextState::OnPrepareError(ClientContext &context, SQLStatement &statement, ErrorData &error) {
	return RebindQueryInfo::NO_REBIND;
}

RebindQueryInfo ClientContextState::OnFinalizePrepare(ClientContext &context, PreparedStatementData &prepared_statement,
                                                      PreparedStatementMode mode) {
	return RebindQueryInfo::NO_REBIND;
}

RebindQueryInfo ClientContextState::OnExecutePrepared(ClientContext &context, PreparedStatementCallbackInfo &info,
                                                      RebindQueryInfo current_rebind) {
	return RebindQueryInfo::NO_REBIND;
}

RebindQueryInfo ClientContextState::OnRebindPreparedStatement(ClientContext &context,
                                                              BindPreparedStatementCallbackInfo &info,
                                                              RebindQueryInfo current_rebind) {
	return RebindQueryInfo::NO_REBIND;
}

void ClientContextState::WriteProfilingInformation(std::ostream &ss) {}

void ClientContextState::OnTaskStart(ClientContext &context) {}

void ClientContextState::OnTaskStop(ClientContext &context) {}

shared_ptr<ClientContextState> RegisteredStateManager::Get(const std::string &key) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = registered_state.find(key);
	if (entry == registered_state.end()) {
		return nullptr;
	}
	return entry->second;
}

void RegisteredStateManager::Insert(const std::string &key, shared_ptr<ClientContextState> state) {
	std::lock_guard<std::mutex> guard(lock);
	registered_state[key] = std::move(state);
}

void RegisteredStateManager::Remove(const std::string &key) {
	std::lock_guard<std::mutex> guard(lock);
	registered_state.erase(key);
}

vector<shared_ptr<ClientContextState>> RegisteredStateManager::States() {
	std::lock_guard<std::mutex> guard(lock);
	vector<shared_ptr<ClientContextState>> states;
	states.reserve(registered_state.size());
	for (auto &entry : registered_state) {
		states.push_back(entry.second);
	}
	return states;
}

} // namespace vellum
