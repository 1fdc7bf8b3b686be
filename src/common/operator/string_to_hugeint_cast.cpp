#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/hugeint_cast_operator.hpp"

namespace vellum {

template <>
bool TryCast::Operation(string_t input, hugeint_t &result, bool strict) {
	HugeintCastData state;
	if (!TryIntegerStringCast<HugeintCastData, true, true, HugeIntegerCastOperation>(input.GetData(), input.GetSize(),
	                                                                                 state, strict)) {
		return false;
	}
	result = state.value;
	return true;
}

template <>
bool TryCast::Operation(string_t input, uhugeint_t &result, bool strict) {
	// Unsigned: a '-' is accepted only before zeros.
	UhugeintCastData state;
	if (!TryIntegerStringCast<UhugeintCastData, false, true, HugeIntegerCastOperation>(input.GetData(), input.GetSize(),
	                                                                                   state, strict)) {
		return false;
	}
	result = state.value;
	return true;
}

} // namespace vellum
