// The persisted form of the side file of an installed extension. The field
// ids and names are a storage format: never renumber them.

#include "vellum/main/extension_install_info.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/buffered_file_reader.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"

#include <exception>

namespace vellum {

void ExtensionInstallInfo::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<ExtensionInstallMode>(100, "mode", mode);
	serializer.WritePropertyWithDefault<std::string>(101, "full_path", full_path);
	serializer.WritePropertyWithDefault<std::string>(102, "repository_url", repository_url);
	serializer.WritePropertyWithDefault<std::string>(103, "version", version);
	serializer.WritePropertyWithDefault<std::string>(104, "etag", etag);
}

unique_ptr<ExtensionInstallInfo> ExtensionInstallInfo::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ExtensionInstallInfo>();
	deserializer.ReadProperty<ExtensionInstallMode>(100, "mode", result->mode);
	deserializer.ReadPropertyWithDefault<std::string>(101, "full_path", result->full_path);
	deserializer.ReadPropertyWithDefault<std::string>(102, "repository_url", result->repository_url);
	deserializer.ReadPropertyWithDefault<std::string>(103, "version", result->version);
	deserializer.ReadPropertyWithDefault<std::string>(104, "etag", result->etag);
	return result;
}

unique_ptr<ExtensionInstallInfo> ExtensionInstallInfo::TryReadInfoFile(FileSystem &fs,
                                                                       const std::string &info_file_path,
                                                                       const std::string &extension_name) {
	auto hint = StringUtil::Format("Try reinstalling the extension using 'FORCE INSTALL %s;'", extension_name);
	// An extension installed before side files existed, or copied by hand, has none.
	if (!fs.FileExists(info_file_path)) {
		return make_uniq<ExtensionInstallInfo>();
	}
	BufferedFileReader reader(fs, info_file_path, FileLockType::READ_LOCK);
	if (reader.Finished()) {
		throw IOException("Failed to read info file for '%s' extension: '%s'.\nThe file appears to be empty!\n%s",
		                  extension_name, info_file_path, hint);
	}
	unique_ptr<ExtensionInstallInfo> result;
	try {
		result = BinaryDeserializer::Deserialize<ExtensionInstallInfo>(reader);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		throw IOException(
		    "Failed to read info file for '%s' extension: '%s'.\nA serialization error occurred: '%s'\n%s",
		    extension_name, info_file_path, error.RawMessage(), hint);
	}
	if (!result) {
		throw IOException("Failed to read info file for '%s' extension: '%s'.\nThe file appears to be empty!\n%s",
		                  extension_name, info_file_path, hint);
	}
	return result;
}

} // namespace vellum
