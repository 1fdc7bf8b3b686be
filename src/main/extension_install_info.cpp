// The persisted form of the side file of an installed extension. The field
// ids and names are a storage format: never renumber them.

#include "vellum/main/extension_install_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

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

} // namespace vellum
