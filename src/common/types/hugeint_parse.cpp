#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstring>

namespace vellum {

// Text goes through the strict string casts, so that a 128-bit literal accepts exactly
// what a cast of the same text to HUGEINT or UHUGEINT accepts.

template <>
bool Hugeint::TryConvert(const char *value, hugeint_t &result) {
	const string_t text(value, static_cast<uint32_t>(strlen(value)));
	return TryCast::Operation<string_t, hugeint_t>(text, result, true);
}

template <>
bool Uhugeint::TryConvert(const char *value, uhugeint_t &result) {
	const string_t text(value, static_cast<uint32_t>(strlen(value)));
	return TryCast::Operation<string_t, uhugeint_t>(text, result, true);
}

} // namespace vellum
