#pragma once

#include <cstdint>

namespace vellum {

//! How a catalog takes part in the search for one kind of entry.
enum class CatalogLookupBehavior : uint8_t {
	//! Searched in search-path order.
	STANDARD = 0,
	//! Searched only after every catalog that answered STANDARD.
	LOWER_PRIORITY = 1,
	//! Never searched for this kind.
	NEVER_LOOKUP = 2
};

} // namespace vellum
