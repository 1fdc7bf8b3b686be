#pragma once

#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

//! Capture and resolution of the calling thread's stack, for internal and
//! fatal errors. Captures are kept as text so that they travel inside the
//! JSON error text and are resolved only when shown.
class StackTrace {
public:
	//! The return addresses of the calling thread in decimal, separated by ";",
	//! innermost first, without this function and its caller; at most
	//! max_depth - 2 addresses. Empty when no frame is kept.
	static std::string GetStacktracePointers(idx_t max_depth = 120);
	//! Turns a pointer text back into readable lines with demangled names.
	//! Throws the standard conversion error for a piece that is not a number.
	static std::string ResolveStacktraceSymbols(const std::string &pointers);
};

} // namespace vellum
