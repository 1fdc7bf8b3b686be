#pragma once

#include <string>

struct yyjson_mut_doc;

namespace vellum {

//! Writes a mutable JSON document as compact text (bytes that are not valid
//! UTF-8 are copied through) and frees it in every case: ownership passes to
//! the call. Throws SerializationException when the document cannot be written.
std::string WriteJsonToString(yyjson_mut_doc *doc);

} // namespace vellum
