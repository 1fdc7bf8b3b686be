#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;

//! An object that a component attaches to a connection to be told about what happens on it.
//!
//! This holds only the hooks the code built so far calls: the start and stop of the
//! connection's tasks on the current thread.
class ClientContextState {
public:
	virtual ~ClientContextState();

	//! A task of the connection starts on the calling thread.
	virtual void OnTaskStart(ClientContext &context) {}
	//! A task of the connection stops on the calling thread; must not throw.
	virtual void OnTaskStop(ClientContext &context) {}
};

//! The states registered with one connection, by name. Thread-safe: tasks take snapshots
//! while the connection's thread may register or remove states.
class RegisteredStateManager {
public:
	//! Registers a state under a name, replacing a state of the same name.
	void Insert(const std::string &name, shared_ptr<ClientContextState> state);
	//! Removes the state of that name, if any.
	void Remove(const std::string &name);
	//! A copy of every registered state, in the map's order.
	vector<shared_ptr<ClientContextState>> States();

private:
	std::mutex lock;
	std::unordered_map<std::string, shared_ptr<ClientContextState>> registered_state;
};

} // namespace vellum
