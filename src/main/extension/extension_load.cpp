// Loading an extension file: finding it, checking its footer and signature, opening it with
// the dynamic loader and running its entry point, inside one load of the extension manager.

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/local_file_system.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/error_manager.hpp"
#include "vellum/main/extension/extension_access.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_manager.hpp"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <exception>

namespace vellum {

namespace {

typedef void (*cpp_entry_point_t)(ExtensionLoader &loader);
typedef bool (*c_entry_point_t)(vellum_extension_info info, vellum_extension_access *access);

bool AllowMetadataMismatch(DatabaseInstance &db) {
	auto setting = DBConfig::GetSettingInternal(db, "allow_extensions_metadata_mismatch", "false");
	return setting.DefaultCastAs(LogicalType::BOOLEAN).GetValue<bool>();
}

std::string LoaderError() {
	auto error = dlerror();
	return error ? error : "";
}

//! The keys a signature may come from: the built-in sets and those of the embedding program.
vector<std::string> TrustedKeys(const DBConfig &config) {
	auto keys = ExtensionHelper::GetPublicKeys(config.options.allow_community_extensions);
	keys.insert(keys.end(), config.extension_signing_keys.begin(), config.extension_signing_keys.end());
	return keys;
}

//! Refuses a file whose footer does not match this engine or whose signature does not verify,
//! as the settings decide. Runs before the dynamic loader sees the file.
void CheckExtensionFile(DatabaseInstance &db, FileHandle &handle, const std::string &extension, const std::string &path,
                        ParsedExtensionMetaData &metadata) {
	auto &config = DBConfig::GetConfig(db);
	auto metadata_mismatch_error = metadata.GetInvalidMetadataError();
	if (!metadata_mismatch_error.empty()) {
		metadata_mismatch_error = StringUtil::Format("Failed to load '%s', %s", extension, metadata_mismatch_error);
	}
	if (!config.options.allow_unsigned_extensions) {
		bool signature_valid = false;
		if (metadata.AppearsValid()) {
			signature_valid = ExtensionHelper::CheckExtensionSignature(handle, metadata, TrustedKeys(config));
		}
		if (!metadata_mismatch_error.empty()) {
			throw InvalidInputException(metadata_mismatch_error);
		}
		if (!signature_valid) {
			throw IOException(ErrorManager::Get(db).FormatException(ErrorType::UNSIGNED_EXTENSION, path));
		}
	} else if (!AllowMetadataMismatch(db) && !metadata_mismatch_error.empty()) {
		throw InvalidInputException(metadata_mismatch_error);
	}
}

//! The path of an extension installed under its name in the extension directory.
std::string InstalledExtensionPath(DatabaseInstance &db, FileSystem &fs, const std::string &extension) {
	auto &config = DBConfig::GetConfig(db);
	auto extension_name = ExtensionHelper::ApplyExtensionAlias(extension);
	std::string directory;
	if (!config.options.extension_directory.empty()) {
		directory = config.options.extension_directory;
	} else {
		directory = ExtensionHelper::DefaultExtensionFolder(fs);
	}
	directory = fs.ConvertSeparators(directory);
	directory = fs.ExpandPath(directory);
	for (auto &component : ExtensionHelper::PathComponents()) {
		directory = fs.JoinPath(directory, component);
	}
	return fs.JoinPath(directory, extension_name + ".vellum_extension");
}

//! Opens the checked library with the dynamic loader. For a local file the loader is given
//! the descriptor through which the checks read it, so a file swapped in under the same path
//! (rename, symbolic link) after the checks is never the one that runs. The loader knows a
//! library by the name it was opened with, so a descriptor name must never come back for
//! another file: the duplicate handed over stays open, like the library itself. Other file
//! systems, or a system without /proc, fall back to the path.
void *OpenCheckedLibrary(FileHandle &handle, const std::string &path) {
	auto unix_handle = dynamic_cast<UnixFileHandle *>(&handle);
	if (unix_handle && unix_handle->fd >= 0 && access("/proc/self/fd", R_OK | X_OK) == 0) {
		auto descriptor = fcntl(unix_handle->fd, F_DUPFD_CLOEXEC, 0);
		if (descriptor < 0) {
			throw IOException("Extension \"%s\" could not be loaded: %s", path, strerror(errno));
		}
		auto descriptor_path = "/proc/self/fd/" + std::to_string(descriptor);
		auto library = dlopen(descriptor_path.c_str(), RTLD_NOW | RTLD_LOCAL);
		if (!library) {
			auto error = LoaderError();
			close(descriptor);
			throw IOException("Extension \"%s\" could not be loaded: %s", path, error);
		}
		return library;
	}
	// Without a slash the dynamic loader would search its library path instead of opening
	// the file that was just checked.
	auto library_path = StringUtil::Contains(path, "/") ? path : "./" + path;
	auto library = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (!library) {
		throw IOException("Extension \"%s\" could not be loaded: %s", path, LoaderError());
	}
	return library;
}

} // namespace

bool ExtensionHelper::TryInitialLoad(DatabaseInstance &db, FileSystem &fs, const std::string &extension,
                                     ExtensionInitResult &result, std::string &error) {
	auto &config = DBConfig::GetConfig(db);
	if (!config.options.enable_external_access) {
		throw PermissionException("Loading external extensions is disabled through configuration");
	}
	auto path = fs.ConvertSeparators(extension);
	bool direct_load = IsFullPath(extension);
	if (direct_load) {
		path = fs.ExpandPath(path);
	} else {
		// A name holds no dot and no separator, so it cannot leave the extension directory.
		path = InstalledExtensionPath(db, fs, extension);
	}
	if (!fs.FileExists(path)) {
		std::string message;
		if (CreateSuggestions(extension, message)) {
			message += "\nInstall it first using \"INSTALL " + extension + "\".";
		}
		error = StringUtil::Format("Extension \"%s\" not found.\n%s", path, message);
		return false;
	}

	ParsedExtensionMetaData metadata;
	// The file stays open until the dynamic loader has it, so that the loader can be handed
	// the very file that was checked (see OpenCheckedLibrary).
	auto handle = fs.OpenFile(path, FileFlags::FILE_FLAGS_READ);
	metadata = ParseExtensionMetaData(*handle);
	CheckExtensionFile(db, *handle, extension, path, metadata);

	// Never closed: code of the library may be referenced by the catalog for good.
	auto library_handle = OpenCheckedLibrary(*handle, path);
	handle.reset();
	auto file_base = StringUtil::Lower(fs.ExtractBaseName(path));
	result.file_base = file_base;
	result.file_path = path;
	result.library_handle = library_handle;
	result.abi_type = metadata.abi_type;

	if (direct_load) {
		auto install_info = make_uniq<ExtensionInstallInfo>();
		install_info->mode = ExtensionInstallMode::NOT_INSTALLED;
		install_info->full_path = path;
		install_info->version = metadata.extension_version;
		result.install_record = std::move(install_info);
		return true;
	}
	auto install_info = ExtensionInstallInfo::TryReadInfoFile(fs, path + ".info", file_base);
	if (install_info->mode == ExtensionInstallMode::UNKNOWN) {
		install_info->version = metadata.extension_version;
	}
	if (install_info->version != metadata.extension_version) {
		throw IOException("Metadata mismatch detected when loading extension '%s'\nPlease try reinstalling the "
		                  "extension using `FORCE INSTALL '%s'`",
		                  path, extension);
	}
	result.install_record = std::move(install_info);
	return true;
}

ExtensionInitResult ExtensionHelper::InitialLoad(DatabaseInstance &db, FileSystem &fs, const std::string &extension) {
	std::string error;
	ExtensionInitResult result;
	if (TryInitialLoad(db, fs, extension, result, error)) {
		return result;
	}
	if (!DBConfig::GetConfig(db).options.autoinstall_known_extensions || !AllowAutoInstall(extension)) {
		throw IOException(error);
	}
	InstallExtension(db, fs, extension);
	if (!TryInitialLoad(db, fs, extension, result, error)) {
		throw IOException(error);
	}
	return result;
}

unique_ptr<ExtensionInstallInfo> ExtensionHelper::InstallExtension(DatabaseInstance &db, FileSystem &fs,
                                                                   const std::string &extension) {
	throw NotImplementedException("Installing extension \"%s\" is not implemented yet", extension);
}

void ExtensionHelper::LoadExternalExtensionInternal(DatabaseInstance &db, FileSystem &fs, const std::string &extension,
                                                    ExtensionActiveLoad &active_load) {
	auto result = InitialLoad(db, fs, extension);
	switch (result.abi_type) {
	case ExtensionABIType::CPP: {
		auto entry_name = result.file_base + "_vellum_cpp_init";
		auto entry_point = reinterpret_cast<cpp_entry_point_t>(dlsym(result.library_handle, entry_name.c_str()));
		if (!entry_point) {
			throw IOException("Extension '%s' did not contain the expected entrypoint function '%s'", extension,
			                  entry_name);
		}
		try {
			ExtensionLoader loader(active_load);
			entry_point(loader);
			loader.FinalizeLoad();
		} catch (std::exception &ex) {
			ErrorData error(ex);
			throw InvalidInputException("Initialization function \"%s\" from file \"%s\" threw an exception: \"%s\"",
			                            entry_name, result.file_path, error.RawMessage());
		}
		active_load.FinishLoad(*result.install_record);
		return;
	}
	case ExtensionABIType::C_STRUCT:
	case ExtensionABIType::C_STRUCT_UNSTABLE: {
		auto entry_name = result.file_base + "_init_c_api";
		auto entry_point = reinterpret_cast<c_entry_point_t>(dlsym(result.library_handle, entry_name.c_str()));
		if (!entry_point) {
			throw IOException("File \"%s\" did not contain function \"%s\": %s", result.file_path, entry_name,
			                  LoaderError());
		}
		VellumExtensionLoadState load_state(db, result);
		auto access = ExtensionAccess::CreateAccessStruct();
		auto initialized = entry_point(load_state.ToCStruct(), &access);
		if (load_state.has_error) {
			load_state.error_data.Throw("An error was thrown during initialization of the extension '" + extension +
			                            "': ");
		}
		if (!initialized) {
			throw FatalException(
			    "Extension '%s' failed to initialize but did not return an error. This indicates an error in the "
			    "extension: C API extensions should return a boolean `true` to indicate succesful initialization. "
			    "This means that the Extension may be partially initialized resulting in an inconsistent state of "
			    "Vellum.",
			    extension);
		}
		active_load.FinishLoad(*result.install_record);
		return;
	}
	default:
		throw IOException("Unknown ABI type of value '%s' for extension '%s'",
		                  std::to_string(static_cast<uint8_t>(result.abi_type)), extension);
	}
}

void ExtensionHelper::LoadExternalExtension(DatabaseInstance &db, FileSystem &fs, const std::string &extension) {
	auto &manager = ExtensionManager::Get(db);
	auto active_load = manager.BeginLoad(extension);
	if (!active_load) {
		return;
	}
	try {
		LoadExternalExtensionInternal(db, fs, extension, *active_load);
	} catch (std::exception &ex) {
		ErrorData error(ex);
		active_load->LoadFail(error);
		throw;
	}
}

void ExtensionHelper::LoadExternalExtension(ClientContext &context, const std::string &extension) {
	LoadExternalExtension(DatabaseInstance::GetDatabase(context), FileSystem::GetFileSystem(context), extension);
}

} // namespace vellum
