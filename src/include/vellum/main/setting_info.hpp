#pragma once

#include <cstdint>

namespace vellum {

//! Where the current value of a setting was found; INVALID means nowhere.
enum class SettingScope : uint8_t { GLOBAL = 0, LOCAL = 1, SECRET = 2, INVALID = 3 };

} // namespace vellum
