#pragma once

#include <cstdint>

namespace vellum {

//! The concrete kind of a query result.
enum class QueryResultType : uint8_t {
	MATERIALIZED_RESULT = 0,
	STREAM_RESULT = 1,
	PENDING_RESULT = 2,
	ARROW_RESULT = 3
};

} // namespace vellum
