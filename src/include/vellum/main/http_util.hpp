#pragma once

namespace vellum {

//! The HTTP utility of a database, through which downloads are made.
//!
//! Least form: the configuration holds one; the HTTP client adds its operations.
class HTTPUtil {
public:
	virtual ~HTTPUtil() = default;
};

} // namespace vellum
