#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/scalar/operator/integer_arithmetic.hpp"

#include <string>

namespace vellum {

namespace {

template <class T>
std::string OperandText(T value) {
	return std::to_string(value);
}
template <>
std::string OperandText(hugeint_t value) {
	return Hugeint::ToString(value);
}
template <>
std::string OperandText(uhugeint_t value) {
	return Uhugeint::ToString(value);
}

} // namespace

template <class T>
void ThrowIntegerOverflow(const char *message, T left, T right) {
	throw OutOfRangeException(message, TypeIdToString(GetTypeId<T>()), OperandText(left), OperandText(right));
}

template void ThrowIntegerOverflow<int8_t>(const char *, int8_t, int8_t);
template void ThrowIntegerOverflow<int16_t>(const char *, int16_t, int16_t);
template void ThrowIntegerOverflow<int32_t>(const char *, int32_t, int32_t);
template void ThrowIntegerOverflow<int64_t>(const char *, int64_t, int64_t);
template void ThrowIntegerOverflow<hugeint_t>(const char *, hugeint_t, hugeint_t);
template void ThrowIntegerOverflow<uint8_t>(const char *, uint8_t, uint8_t);
template void ThrowIntegerOverflow<uint16_t>(const char *, uint16_t, uint16_t);
template void ThrowIntegerOverflow<uint32_t>(const char *, uint32_t, uint32_t);
template void ThrowIntegerOverflow<uint64_t>(const char *, uint64_t, uint64_t);
template void ThrowIntegerOverflow<uhugeint_t>(const char *, uhugeint_t, uhugeint_t);

void ThrowDecimalOverflow(const char *message, int64_t left, int64_t right) {
	throw OutOfRangeException(message, left, right);
}

void ThrowDecimalOverflow(const char *message, hugeint_t left, hugeint_t right) {
	throw OutOfRangeException(message, Hugeint::ToString(left), Hugeint::ToString(right));
}

void ThrowUnimplementedOperatorType(const char *operator_name) {
	throw InternalException(std::string("Unimplemented type for ") + operator_name);
}

void ThrowNegationOverflow() {
	throw OutOfRangeException("Overflow in negation of integer!");
}

} // namespace vellum
