// Where extensions come from and where installed extension files are kept: the version
// directory name, download URLs and the local extension directory.

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension/extension_repository.hpp"
#include "vellum/main/extension_helper.hpp"

namespace vellum {

bool ExtensionHelper::IsRelease(const std::string &version_tag) {
	return !StringUtil::Contains(version_tag, "-dev");
}

std::string ExtensionHelper::NormalizeVersionTag(const std::string &version_tag) {
	if (!version_tag.empty() && version_tag[0] != 'v') {
		return "v" + version_tag;
	}
	return version_tag;
}

std::string ExtensionHelper::GetVersionDirectoryName() {
	std::string version = Vellum::LibraryVersion();
	if (IsRelease(version)) {
		return NormalizeVersionTag(version);
	}
	return Vellum::SourceID();
}

vector<std::string> ExtensionHelper::PathComponents() {
	return vector<std::string>{GetVersionDirectoryName(), Vellum::Platform()};
}

std::string ExtensionHelper::ExtensionUrlTemplate(optional_ptr<const DatabaseInstance> db,
                                                  const ExtensionRepository &repository, const std::string &version) {
	std::string path;
	if (!version.empty()) {
		path = "/${NAME}/" + version + "/${REVISION}/${PLATFORM}/${NAME}.vellum_extension";
	} else {
		path = "/${REVISION}/${PLATFORM}/${NAME}.vellum_extension";
	}
	// Repositories serve compressed files.
	path += ".gz";
	return repository.path + path;
}

std::string ExtensionHelper::ExtensionFinalizeUrlTemplate(const std::string &url_template, const std::string &name) {
	auto url = StringUtil::Replace(url_template, "${REVISION}", GetVersionDirectoryName());
	url = StringUtil::Replace(url, "${PLATFORM}", Vellum::Platform());
	url = StringUtil::Replace(url, "${NAME}", name);
	return url;
}

std::string ExtensionHelper::DefaultExtensionFolder(FileSystem &fs) {
	auto home_directory = fs.GetHomeDirectory();
	if (!fs.DirectoryExists(home_directory)) {
		throw IOException("Can't find the home directory at '%s'\nSpecify a home directory using the SET "
		                  "home_directory='/path/to/dir' option.",
		                  home_directory);
	}
	return fs.JoinPath(fs.JoinPath(home_directory, ".vellum"), "extensions");
}

std::string ExtensionHelper::GetExtensionDirectoryPath(DatabaseInstance &db, FileSystem &fs) {
	auto &config = DBConfig::GetConfig(db);
	// The home directory is needed, and must exist, only without a configured directory.
	std::string extension_directory;
	if (!config.options.extension_directory.empty()) {
		extension_directory = config.options.extension_directory;
	} else {
		extension_directory = DefaultExtensionFolder(fs);
	}
	extension_directory = fs.ConvertSeparators(extension_directory);
	extension_directory = fs.ExpandPath(extension_directory);
	for (auto &component : PathComponents()) {
		extension_directory = fs.JoinPath(extension_directory, component);
	}
	return extension_directory;
}

std::string ExtensionHelper::GetExtensionDirectoryPath(ClientContext &context) {
	return GetExtensionDirectoryPath(DatabaseInstance::GetDatabase(context), FileSystem::GetFileSystem(context));
}

std::string ExtensionHelper::ExtensionDirectory(DatabaseInstance &db, FileSystem &fs) {
	auto extension_directory = GetExtensionDirectoryPath(db, fs);
	if (!fs.DirectoryExists(extension_directory)) {
		fs.CreateDirectoriesRecursive(extension_directory);
	}
	return extension_directory;
}

std::string ExtensionHelper::ExtensionDirectory(ClientContext &context) {
	return ExtensionDirectory(DatabaseInstance::GetDatabase(context), FileSystem::GetFileSystem(context));
}

} // namespace vellum
