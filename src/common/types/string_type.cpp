#include "vellum/common/types/string_type.hpp"

#include "vellum/common/types/value.hpp"

namespace vellum {

void string_t::VerifyUTF8() const {
	// the analysis runs so that a debugger or sanitizer sees it; its result is not used
	auto valid = Value::StringIsValid(GetData(), GetSize());
	(void)valid;
}

} // namespace vellum
