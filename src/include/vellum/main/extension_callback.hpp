#pragma once

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class ErrorData;

//! Hooks an extension or the embedding program registers in the database configuration to be
//! told of connections and of extension loads. The base does nothing, so a subclass overrides
//! only what it needs. Load hooks run on the loading thread while that extension's load lock
//! is held: a hook must not load the same extension again.
class ExtensionCallback {
public:
	virtual ~ExtensionCallback();

	virtual void OnConnectionOpened(ClientContext &context);
	virtual void OnConnectionClosed(ClientContext &context);
	//! A load of the extension (by its normalised name) begins.
	virtual void OnBeginExtensionLoad(DatabaseInstance &db, const std::string &name);
	//! The extension is now loaded.
	virtual void OnExtensionLoaded(DatabaseInstance &db, const std::string &name);
	//! A load of the extension failed with the error; it stays not loaded.
	virtual void OnExtensionLoadFail(DatabaseInstance &db, const std::string &name, const ErrorData &error);
};

} // namespace vellum
