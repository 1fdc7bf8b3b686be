#include "vellum/main/client_context.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/logging/logger.hpp"

namespace vellum {

ClientContext::ClientContext() : transaction(*this) {
	client_data = make_uniq<ClientData>(*this);
}

ClientContext::ClientContext(shared_ptr<DatabaseInstance> db_p) : db(std::move(db_p)), transaction(*this) {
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

} // namespace vellum
