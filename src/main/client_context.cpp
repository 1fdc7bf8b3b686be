#include "vellum/main/client_context.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context_state.hpp"

namespace vellum {

ClientContext::ClientContext()
    : registered_state(make_uniq<RegisteredStateManager>()), transaction(*this),
      connection_id(DConstants::INVALID_INDEX) {
	client_data = make_uniq<ClientData>(*this);
}

ClientContext::ClientContext(shared_ptr<DatabaseInstance> db_p)
    : db(std::move(db_p)), registered_state(make_uniq<RegisteredStateManager>()), transaction(*this),
      connection_id(DConstants::INVALID_INDEX) {
	client_data = make_uniq<ClientData>(*this);
}

ClientContext::~ClientContext() {
	// A transaction still running ends with the connection; it needs the
	// client data (the temporary database), so it goes first.
	if (transaction.HasActiveTransaction()) {
		transaction.Rollback();
	}
}

SettingScope ClientContext::TryGetCurrentSetting(const std::string &key, Value &result) const {
	auto entry = config.set_variables.find(key);
	if (entry == config.set_variables.end()) {
		return SettingScope::INVALID;
	}
	result = entry->second;
	return SettingScope::LOCAL;
}

void ClientContext::Interrupt() {
	interrupted = true;
}

Executor &ClientContext::GetExecutor() {
	// Queries do not run through the context yet, so no executor is ever active.
	throw InternalException("Attempted to dereference unique_ptr that is NULL!");
}

idx_t ClientContext::GetConnectionId() const {
	return connection_id;
}

} // namespace vellum
