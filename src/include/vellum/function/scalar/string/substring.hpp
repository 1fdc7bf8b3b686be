#pragma once

#include "vellum/common/types/string_type.hpp"

namespace vellum {

class Vector;

// The per-value substring operations: a window given by a 1-based offset (0 names the position
// before the first unit, a negative offset counts from the end) and a length (negative: the
// units before the offset), counted in bytes, code points or grapheme clusters. Each result is
// a new string of exactly its size in the result vector, never a reference into the input; an
// empty window gives the empty string.

//! OutOfRangeException unless offset and length both lie in -4294967296 to 4294967295; the
//! offset is tested first. The input size is not examined.
void AssertInSupportedRange(idx_t input_size, int64_t offset, int64_t length);

//! Bytes: the start is first pulled into the string, then the length is applied.
string_t SubstringASCII(Vector &result, string_t input, int64_t offset, int64_t length);
//! Code points (a byte whose top bits are not 10 starts one): the window is cut against the
//! string, so positions outside it are dropped.
string_t SubstringUnicode(Vector &result, string_t input, int64_t offset, int64_t length);
//! Grapheme clusters; ASCII text around the window is cut by bytes without the cluster walk.
string_t SubstringGrapheme(Vector &result, string_t input, int64_t offset, int64_t length);

} // namespace vellum
