#include "vellum/main/extension_callback.hpp"

namespace vellum {

ExtensionCallback::~ExtensionCallback() = default;

void ExtensionCallback::OnConnectionOpened(ClientContext &context) {}

void ExtensionCallback::OnConnectionClosed(ClientContext &context) {}

} // namespace vellum
