#pragma once

namespace vellum {

class ClientContext;

//! Hooks an extension registers in the database configuration to be told of connections.
//! The base does nothing.
class ExtensionCallback {
public:
	virtual ~ExtensionCallback();

	virtual void OnConnectionOpened(ClientContext &context);
	virtual void OnConnectionClosed(ClientContext &context);
};

} // namespace vellum
