#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! What an operator promises about the order of its output: none, the order of its input
//! (which the pipeline keeps only when insertion order is preserved), or an order it fixes
//! itself (as a sort does).
enum class OrderPreservationType : uint8_t { NO_ORDER = 0, INSERTION_ORDER = 1, FIXED_ORDER = 2 };

template <>
const char *EnumUtil::ToChars<OrderPreservationType>(OrderPreservationType value);
template <>
OrderPreservationType EnumUtil::FromString<OrderPreservationType>(const char *value);

} // namespace vellum
