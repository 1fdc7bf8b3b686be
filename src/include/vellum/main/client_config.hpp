#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

class ClientContext;

//! The settings of one connection, held by value in its `ClientContext`.
//!
//! This holds only the fields that the code built so far reads; the connection settings
//! add the rest.
struct ClientConfig {
	//! Whether queries of this connection are profiled.
	bool enable_profiler = false;
	//! Bounds the nesting of binders, the depth of plans and the depth of bound expressions.
	idx_t max_expression_depth = 1000;
	//! Whether every plan is checked by a serialization round trip before it runs.
	bool verify_serializer = false;
	//! Values of options without a handler of their own, set for this connection.
	case_insensitive_map_t<Value> set_variables;

	static ClientConfig &GetConfig(ClientContext &context);
	static const ClientConfig &GetConfig(const ClientContext &context);
};

} // namespace vellum
