#include "vellum/main/versioning_utils.hpp"

#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/string_type.hpp"

namespace vellum {

bool VersioningUtils::ParseSemver(const std::string &semver, idx_t &major_out, idx_t &minor_out, idx_t &patch_out) {
	if (semver.empty() || semver[0] != 'v') {
		return false;
	}
	auto pieces = StringUtil::Split(semver.substr(1), '.');
	if (pieces.size() != 3) {
		return false;
	}
	uint64_t numbers[3];
	for (idx_t i = 0; i < 3; i++) {
		if (pieces[i].empty() || !TryCast::Operation<string_t, uint64_t>(string_t(pieces[i]), numbers[i], false)) {
			return false;
		}
	}
	major_out = numbers[0];
	minor_out = numbers[1];
	patch_out = numbers[2];
	return true;
}

bool VersioningUtils::IsSupportedCAPIVersion(const std::string &capi_version_string) {
	idx_t major;
	idx_t minor;
	idx_t patch;
	if (!ParseSemver(capi_version_string, major, minor, patch)) {
		return false;
	}
	return IsSupportedCAPIVersion(major, minor, patch);
}

bool VersioningUtils::IsSupportedCAPIVersion(idx_t major, idx_t minor, idx_t patch) {
	if (major != 1) {
		return false;
	}
	return minor < 2 || (minor == 2 && patch == 0);
}

} // namespace vellum
