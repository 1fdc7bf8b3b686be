#include "vellum/main/client_context_state.hpp"

namespace vellum {

ClientContextState::~ClientContextState() = default;

void RegisteredStateManager::Insert(const std::string &name, shared_ptr<ClientContextState> state) {
	std::lock_guard<std::mutex> guard(lock);
	registered_state[name] = std::move(state);
}

void RegisteredStateManager::Remove(const std::string &name) {
	std::lock_guard<std::mutex> guard(lock);
	registered_state.erase(name);
}

vector<shared_ptr<ClientContextState>> RegisteredStateManager::States() {
	std::lock_guard<std::mutex> guard(lock);
	vector<shared_ptr<ClientContextState>> result;
	result.reserve(registered_state.size());
	for (auto &entry : registered_state) {
		result.push_back(entry.second);
	}
	return result;
}

} // namespace vellum
