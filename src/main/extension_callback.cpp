#include "vellum/main/extension_callback.hpp"

namespace vellum {

ExtensionCallback::~ExtensionCallback() = default;

void ExtensionCallback::OnConnectionOpened(ClientContext &context) {}

void ExtensionCallback::OnConnectionClosed(ClientContext &context) {}

void ExtensionCallback::OnBeginExtensionLoad(DatabaseInstance &db, const std::string &name) {}

void ExtensionCallback::OnExtensionLoaded(DatabaseInstance &db, const std::string &name) {}

void ExtensionCallback::OnExtensionLoadFail(DatabaseInstance &db, const std::string &name, const ErrorData &error) {}

} // namespace vellum
