#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

//! The lowest and highest file format version this engine reads.
static constexpr idx_t VERSION_NUMBER_LOWER = 64;
static constexpr idx_t VERSION_NUMBER_UPPER = 67;
//! The newest serialization version.
static constexpr idx_t LATEST_SERIALIZATION_VERSION = 6;

//! The file format version of an engine release; unset for an unknown name (exact match).
optional_idx GetStorageVersion(const char *version_string);
//! The serialization version of a release name ("latest" included); unset for an unknown name.
optional_idx GetSerializationVersion(const char *version_string);
//! Every release name of the serialization table, in order, "latest" included.
vector<std::string> GetSerializationCandidates();
//! "v1.0.0+" below 4; otherwise the first release with that serialization version (with
//! add_suffix a "+" appended); "--UNKNOWN--" when none has it.
std::string GetStorageVersionName(idx_t serialization_version, bool add_suffix);
//! The releases that wrote a file format version, joined as "a, b or c"; empty when none.
std::string GetVellumVersions(idx_t version_number);
//! The file format version written for a serialization version.
idx_t GetVersionNumberForSerialization(idx_t serialization_version);

} // namespace vellum
