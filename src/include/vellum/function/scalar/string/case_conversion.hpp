#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

// Lower-casing of raw UTF-8 bytes for string code outside lower() (the ILIKE operators): the
// caller asks for the length, provides exactly that many bytes, then converts. Each code point
// maps to one code point (simple case mapping), so the length may grow or shrink. Bytes that
// do not start a sequence within the text are copied unchanged, one at a time.

//! The number of bytes the lower-cased text needs.
idx_t LowerLength(const char *input_data, idx_t input_length);
//! Writes the lower-cased text into result_data, which holds exactly LowerLength bytes; no
//! terminator is written.
void LowerCase(const char *input_data, idx_t input_length, char *result_data);

} // namespace vellum
