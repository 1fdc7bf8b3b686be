#include "vellum/main/serialization_compatibility.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

namespace {

struct SerializationVersionRow {
	const char *name;
	idx_t serialization_version;
};

// The releases a serialization target can name, in release order. The
// storage layer keeps the same table for its file headers; this one will
// defer to it once the storage layer is built.
const SerializationVersionRow SERIALIZATION_VERSIONS[] = {
    {"v0.10.0", 1}, {"v0.10.1", 1}, {"v0.10.2", 1}, {"v0.10.3", 2}, {"v1.0.0", 2}, {"v1.1.0", 3}, {"v1.1.1", 3},
    {"v1.1.2", 3},  {"v1.1.3", 3},  {"v1.2.0", 4},  {"v1.2.1", 4},  {"v1.2.2", 4}, {"v1.3.0", 5}, {"v1.3.1", 5},
    {"v1.3.2", 5},  {"v1.4.0", 6},  {"v1.4.1", 6},  {"v1.4.2", 6},  {"r1.4.3", 6}, {"latest", 6}};

const SerializationVersionRow *FindSerializationVersion(const std::string &name) {
	for (auto &row : SERIALIZATION_VERSIONS) {
		if (name == row.name) {
			return &row;
		}
	}
	return nullptr;
}

std::string SerializationVersionCandidates() {
	std::string result;
	for (auto &row : SERIALIZATION_VERSIONS) {
		if (!result.empty()) {
			result += ", ";
		}
		result += row.name;
	}
	return result;
}

} // namespace

SerializationCompatibility SerializationCompatibility::FromString(const std::string &input) {
	if (input.empty()) {
		throw InvalidInputException("Version string can not be empty");
	}
	auto row = FindSerializationVersion(input);
	if (!row) {
		throw InvalidInputException("The version string '%s' is not a known Vellum version, valid options are: %s",
		                            input, SerializationVersionCandidates());
	}
	SerializationCompatibility result;
	result.version_name = input;
	result.serialization_version = row->serialization_version;
	result.manually_set = true;
	return result;
}

SerializationCompatibility SerializationCompatibility::FromIndex(idx_t serialization_version) {
	SerializationCompatibility result;
	result.serialization_version = serialization_version;
	result.manually_set = false;
	return result;
}

SerializationCompatibility SerializationCompatibility::Default() {
	auto result = FromString("v0.10.2");
	result.manually_set = false;
	return result;
}

SerializationCompatibility SerializationCompatibility::Latest() {
	auto result = FromString("latest");
	result.manually_set = false;
	return result;
}

} // namespace vellum
