#pragma once

#include <string>

namespace vellum {

//! The form in which two texts are compared when values are compared as VARCHAR: trailing
//! whitespace removed, then every NUL byte written as the two characters '\' and '0'. A
//! value rendered through a cast may differ from the expected text only in trailing blanks,
//! and a NUL must stay visible in the compared (and reported) text instead of ending it.
std::string SanitizeValue(std::string text);

} // namespace vellum
