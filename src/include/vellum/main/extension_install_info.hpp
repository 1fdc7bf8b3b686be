#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Deserializer;
class FileSystem;
class Serializer;

//! How an extension file got onto the machine. Persisted by value: never
//! renumber.
enum class ExtensionInstallMode : uint8_t {
	//! The default record, returned when no side file exists.
	UNKNOWN = 0,
	REPOSITORY = 1,
	CUSTOM_PATH = 2,
	//! Linked into the program; never written to a file.
	STATICALLY_LINKED = 3,
	//! Loaded directly by path; never written to a file.
	NOT_INSTALLED = 4
};

template <>
const char *EnumUtil::ToChars<ExtensionInstallMode>(ExtensionInstallMode value);
template <>
ExtensionInstallMode EnumUtil::FromString<ExtensionInstallMode>(const char *value);

//! The record kept in the side file next to an installed extension: how and
//! from where it was installed, its version and the download's entity tag.
struct ExtensionInstallInfo {
	ExtensionInstallMode mode = ExtensionInstallMode::UNKNOWN;
	//! The path or URL the file was taken from.
	std::string full_path;
	//! The repository, for mode REPOSITORY.
	std::string repository_url;
	std::string version;
	//! The ETag header of the download that produced the file.
	std::string etag;

	void Serialize(Serializer &serializer) const;
	static unique_ptr<ExtensionInstallInfo> Deserialize(Deserializer &deserializer);

	//! Reads the side file at the path: a default record (mode UNKNOWN) when no file is
	//! there, never null. An empty or undecodable file raises IOException with a hint to
	//! reinstall the extension; errors of opening and reading the file propagate.
	static unique_ptr<ExtensionInstallInfo> TryReadInfoFile(FileSystem &fs, const std::string &info_file_path,
	                                                        const std::string &extension_name);
};

} // namespace vellum
