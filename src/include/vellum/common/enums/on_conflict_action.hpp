#pragma once

#include <cstdint>

namespace vellum {

//! What an INSERT does with a row that conflicts with an existing one.
enum class OnConflictAction : uint8_t {
	//! Fail with the constraint error (the default).
	THROW = 0,
	//! ON CONFLICT DO NOTHING and INSERT OR IGNORE: skip the row.
	NOTHING = 1,
	//! ON CONFLICT DO UPDATE: update the existing row.
	UPDATE = 2,
	//! INSERT OR REPLACE: replace the existing row.
	REPLACE = 3
};

} // namespace vellum
