#pragma once

#include "vellum/common/optional_idx.hpp"

#include <string>

namespace vellum {

//! Where in the query text an error arose: a byte offset, or nothing. Small
//! and passed by value into exceptions, which record it as "position".
class QueryErrorContext {
public:
	explicit QueryErrorContext(optional_idx query_location_p = optional_idx()) : query_location(query_location_p) {}

	//! The byte offset of the error in the query, invalid when unknown.
	optional_idx query_location;

public:
	//! Returns the message followed by a blank line, the query line that holds
	//! the location (cut to about 60 display columns on either side of it, each
	//! cut marked with "..."), a line feed and a caret under the location. With
	//! add_line_indicator the excerpt is preceded by "LINE <n>: ". A location that
	//! is invalid or not inside the query returns the message unchanged. Never
	//! throws.
	static std::string Format(const std::string &query, const std::string &error_message, optional_idx error_location,
	                          bool add_line_indicator = true);
};

} // namespace vellum
