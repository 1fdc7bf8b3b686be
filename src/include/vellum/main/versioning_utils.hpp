#pragma once

#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

//! Version texts of the C API that extensions of the C ABI ask for.
struct VersioningUtils {
	//! "v" and exactly three dot-separated unsigned numbers; the outputs are written only when
	//! the whole text reads.
	static bool ParseSemver(const std::string &semver, idx_t &major_out, idx_t &minor_out, idx_t &patch_out);
	//! Whether the engine serves the C API version of the text.
	static bool IsSupportedCAPIVersion(const std::string &capi_version_string);
	//! True for 1.0.x, 1.1.x and 1.2.0.
	static bool IsSupportedCAPIVersion(idx_t major, idx_t minor, idx_t patch);
};

} // namespace vellum
