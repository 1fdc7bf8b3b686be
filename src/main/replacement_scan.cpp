#include "vellum/main/replacement_scan.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

ReplacementScanData::~ReplacementScanData() = default;

bool ReplacementScan::CanReplace(const std::string &table_name, const vector<std::string> &extensions) {
	auto lower_name = StringUtil::Lower(table_name);
	// Only the last compression suffix is removed: data.parquet.gz.zst is no Parquet file.
	if (StringUtil::EndsWith(lower_name, ".gz")) {
		lower_name = lower_name.substr(0, lower_name.size() - 3);
	} else if (StringUtil::EndsWith(lower_name, ".zst")) {
		lower_name = lower_name.substr(0, lower_name.size() - 4);
	}
	for (auto &extension : extensions) {
		auto dotted = "." + extension;
		if (StringUtil::EndsWith(lower_name, dotted)) {
			return true;
		}
		// A URL whose query string follows the extension.
		if (StringUtil::Contains(lower_name, dotted) && StringUtil::Contains(lower_name, "?")) {
			return true;
		}
	}
	return false;
}

} // namespace vellum
