#pragma once

#include <string>

namespace vellum {

class DatabaseInstance;

//! Loads the extension of that exact name when it is linked into the program ("parquet",
//! "icu", "json", "jemalloc", "autocomplete" or "core_functions"); false, with nothing done,
//! for any other name and for a name whose extension this build does not link.
bool TryLoadLinkedExtension(DatabaseInstance &db, const std::string &extension_name);

//! Loads every linked extension at database start, in the start-up order: parquet, icu,
//! json, jemalloc, autocomplete, core_functions.
void LoadLinkedExtensions(DatabaseInstance &db);

} // namespace vellum
