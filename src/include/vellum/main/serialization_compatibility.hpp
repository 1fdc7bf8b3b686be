#pragma once

#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

//! The oldest engine release that must be able to read what a serializer
//! writes. Its serialization version number decides which later-added
//! properties are written: a property added in version N is written only
//! when Compare(N) holds. A plain value, copied freely.
struct SerializationCompatibility {
	//! The release name the user chose ("v1.1.0", "latest"); empty when the
	//! record was built from a number.
	std::string version_name;
	//! The serialization version number of that release.
	idx_t serialization_version = 0;
	//! Whether the user chose the version (rather than it being a default).
	bool manually_set = false;

	//! The record of a release name. Throws InvalidInputException for an
	//! empty or unknown name; the latter lists the known names.
	static SerializationCompatibility FromString(const std::string &input);
	//! A record for a bare serialization version number, not set by the user.
	static SerializationCompatibility FromIndex(idx_t serialization_version);
	//! The compatibility used when nothing else is asked for: "v0.10.2",
	//! serialization version 1.
	static SerializationCompatibility Default();
	//! The newest serialization version ("latest").
	static SerializationCompatibility Latest();

	//! True when data written for this target may use properties added in
	//! `version`, that is when this record's version is at least `version`.
	bool Compare(idx_t version) const { return serialization_version >= version; }
};

} // namespace vellum
