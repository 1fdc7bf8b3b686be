#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! Whether worker threads are pinned to CPUs: AUTO pins only on machines with more than 64
//! hardware threads.
enum class ThreadPinMode : uint8_t { OFF = 0, ON = 1, AUTO = 2 };

template <>
const char *EnumUtil::ToChars<ThreadPinMode>(ThreadPinMode value);
template <>
ThreadPinMode EnumUtil::FromString<ThreadPinMode>(const char *value);

} // namespace vellum
