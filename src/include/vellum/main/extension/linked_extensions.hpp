#pragma once

#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Vellum;

//! Loads the extension of that exact name when it is linked into the program ("icu", "json",
//! "parquet", "autocomplete", "core_functions" or "jemalloc") and returns true; false, with
//! nothing done, for any other name and for a name whose extension this build does not link.
bool TryLoadLinkedExtension(Vellum &db, const std::string &extension_name);

//! The names of the extensions linked into this build.
vector<std::string> LinkedExtensions();

//! Extension files to load for tests; always empty in this program.
vector<std::string> LoadedExtensionTestPaths();

} // namespace vellum
