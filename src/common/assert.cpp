#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

void VellumAssertInternal(bool condition, const char *condition_name, const char *file, int linenr) {
	if (condition) {
		return;
	}
	throw InternalException("Assertion triggered in file \"%s\" on line %d: %s", file, linenr, condition_name);
}

} // namespace vellum
