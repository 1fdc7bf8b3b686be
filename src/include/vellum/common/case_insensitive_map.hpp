#pragma once

#include "vellum/common/string_util.hpp"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! Maps and sets keyed by names that match without regard to ASCII case:
//! identifiers, setting names, option names.
template <typename T>
using case_insensitive_map_t =
    std::unordered_map<std::string, T, CaseInsensitiveStringHashFunction, CaseInsensitiveStringEquality>;

using case_insensitive_set_t =
    std::unordered_set<std::string, CaseInsensitiveStringHashFunction, CaseInsensitiveStringEquality>;

template <typename T>
using case_insensitive_tree_t = std::map<std::string, T, CaseInsensitiveStringCompare>;

using case_insensitive_ordered_set_t = std::set<std::string, CaseInsensitiveStringCompare>;

} // namespace vellum
