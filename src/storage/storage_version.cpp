#include "vellum/storage/storage_version.hpp"

#include <cstring>

namespace vellum {

namespace {

struct VersionRow {
	const char *name;
	idx_t version;
};

// Release names and the file format versions they wrote, in release order.
const VersionRow STORAGE_VERSION_INFO[] = {
    {"v0.0.4", 1},  {"v0.1.0", 1},  {"v0.1.1", 1},  {"v0.1.2", 1},  {"v0.1.3", 1},  {"v0.1.4", 1},  {"v0.1.5", 1},
    {"v0.1.6", 1},  {"v0.1.7", 1},  {"v0.1.8", 1},  {"v0.1.9", 1},  {"v0.2.0", 1},  {"v0.2.1", 1},  {"v0.2.2", 4},
    {"v0.2.3", 6},  {"v0.2.4", 11}, {"v0.2.5", 13}, {"v0.2.6", 15}, {"v0.2.7", 17}, {"v0.2.8", 18}, {"v0.2.9", 21},
    {"v0.3.0", 25}, {"v0.3.1", 27}, {"v0.3.2", 31}, {"v0.3.3", 33}, {"v0.3.4", 33}, {"v0.3.5", 33}, {"v0.4.0", 33},
    {"v0.5.0", 38}, {"v0.5.1", 38}, {"v0.6.0", 39}, {"v0.6.1", 39}, {"v0.7.0", 43}, {"v0.7.1", 43}, {"v0.8.0", 51},
    {"v0.8.1", 51}, {"v0.9.0", 64}, {"v0.9.1", 64}, {"v0.9.2", 64}, {"v0.10.0", 64}, {"v0.10.1", 64},
    {"v0.10.2", 64}, {"v0.10.3", 64}, {"v1.0.0", 64}, {"v1.1.0", 64}, {"v1.1.1", 64}, {"v1.1.2", 64},
    {"v1.1.3", 64}, {"v1.2.0", 65}, {"v1.2.1", 65}, {"v1.2.2", 65}, {"v1.3.0", 66}, {"v1.3.1", 66},
    {"v1.3.2", 66}, {"v1.4.0", 67}, {"v1.4.1", 67}, {"v1.4.2", 67}, {"r1.4.3", 67}, {nullptr, 0}};

// Release names and the serialization versions they write, in release order.
const VersionRow SERIALIZATION_VERSION_INFO[] = {
    {"v0.10.0", 1}, {"v0.10.1", 1}, {"v0.10.2", 1}, {"v0.10.3", 2}, {"v1.0.0", 2}, {"v1.1.0", 3}, {"v1.1.1", 3},
    {"v1.1.2", 3},  {"v1.1.3", 3},  {"v1.2.0", 4},  {"v1.2.1", 4},  {"v1.2.2", 4}, {"v1.3.0", 5}, {"v1.3.1", 5},
    {"v1.3.2", 5},  {"v1.4.0", 6},  {"v1.4.1", 6},  {"v1.4.2", 6},  {"r1.4.3", 6}, {"latest", 6}, {nullptr, 0}};

optional_idx LookUp(const VersionRow *table, const char *name) {
	for (idx_t i = 0; table[i].name; i++) {
		if (strcmp(table[i].name, name) == 0) {
			return table[i].version;
		}
	}
	return optional_idx();
}

} // namespace

optional_idx GetStorageVersion(const char *version_string) {
	return LookUp(STORAGE_VERSION_INFO, version_string);
}

optional_idx GetSerializationVersion(const char *version_string) {
	return LookUp(SERIALIZATION_VERSION_INFO, version_string);
}

vector<std::string> GetSerializationCandidates() {
	vector<std::string> result;
	for (idx_t i = 0; SERIALIZATION_VERSION_INFO[i].name; i++) {
		result.emplace_back(SERIALIZATION_VERSION_INFO[i].name);
	}
	return result;
}

std::string GetStorageVersionName(idx_t serialization_version, bool add_suffix) {
	if (serialization_version < 4) {
		// every release before v1.2.0 reads what v1.0.0 writes
		return "v1.0.0+";
	}
	for (idx_t i = 0; SERIALIZATION_VERSION_INFO[i].name; i++) {
		if (strcmp(SERIALIZATION_VERSION_INFO[i].name, "latest") == 0) {
			continue;
		}
		if (SERIALIZATION_VERSION_INFO[i].version == serialization_version) {
			std::string result = SERIALIZATION_VERSION_INFO[i].name;
			if (add_suffix) {
				result += "+";
			}
			return result;
		}
	}
	return "--UNKNOWN--";
}

std::string GetVellumVersions(idx_t version_number) {
	vector<std::string> names;
	for (idx_t i = 0; STORAGE_VERSION_INFO[i].name; i++) {
		if (STORAGE_VERSION_INFO[i].version == version_number) {
			names.emplace_back(STORAGE_VERSION_INFO[i].name);
		}
	}
	std::string result;
	for (idx_t i = 0; i < names.size(); i++) {
		if (i > 0) {
			result += i + 1 == names.size() ? " or " : ", ";
		}
		result += names[i];
	}
	return result;
}

idx_t GetVersionNumberForSerialization(idx_t serialization_version) {
	if (serialization_version < 4) {
		return 64;
	}
	auto name = GetStorageVersionName(serialization_version, false);
	auto version = GetStorageVersion(name.c_str());
	return version.GetIndex();
}

} // namespace vellum
