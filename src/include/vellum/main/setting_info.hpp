#pragma once

#include <cstdint>

namespace vellum {

//! Where the current value of a setting was found; INVALID means nowhere.
enum class SettingScope : uint8_t { GLOBAL = 0, LOCAL = 1, SECRET = 2, INVALID = 3 };

//! The scope a SET or RESET names; AUTOMATIC when it names none. VARIABLE belongs to user
//! variables (SET VARIABLE).
enum class SetScope : uint8_t { AUTOMATIC = 0, LOCAL = 1, SESSION = 2, GLOBAL = 3, VARIABLE = 4 };

} // namespace vellum
