#pragma once

#include "vellum/common/optional_ptr.hpp"

namespace vellum {

class ClientContext;

//! The connection on whose behalf an operation runs, if any; empty for work outside a
//! query. File handles count the bytes they move for the query's profiler through it.
class QueryContext {
public:
	QueryContext() : context(nullptr) {
	}
	QueryContext(optional_ptr<ClientContext> context) : context(context) { // NOLINT: converts implicitly
	}
	QueryContext(ClientContext &context) : context(&context) { // NOLINT: converts implicitly
	}

	bool Valid() const {
		return context != nullptr;
	}
	optional_ptr<ClientContext> GetClientContext() const {
		return context;
	}

private:
	optional_ptr<ClientContext> context;
};

} // namespace vellum
