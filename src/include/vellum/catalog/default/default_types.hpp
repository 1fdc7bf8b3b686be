#pragma once

#include "vellum/common/types.hpp"

#include <string>

namespace vellum {

//! The built-in named types. So far only the lookup of their names, which the
//! parser needs; the generation of their catalog entries is still to come.
class DefaultTypeGenerator {
public:
	//! The id of the first built-in type name equal to name (ASCII case
	//! ignored), or INVALID when none is.
	static LogicalTypeId GetDefaultType(const std::string &name);
};

} // namespace vellum
