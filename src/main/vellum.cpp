#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/extension_helper.hpp"

namespace vellum {

Vellum::Vellum(const char *path, DBConfig *new_config) : instance(make_shared_ptr<DatabaseInstance>()) {
	// A failure below releases the instance, which tears down what was built.
	instance->Initialize(path, new_config);
	if (instance->config.options.load_extensions) {
		ExtensionHelper::LoadAllExtensions(*this);
	}
	instance->GetDatabaseManager().FinalizeStartup();
}

Vellum::Vellum(const std::string &path, DBConfig *config) : Vellum(path.c_str(), config) {}

Vellum::Vellum(DatabaseInstance &instance_p) : instance(instance_p.shared_from_this()) {}

Vellum::~Vellum() = default;

FileSystem &Vellum::GetFileSystem() {
	return instance->GetFileSystem();
}

idx_t Vellum::NumberOfThreads() {
	return instance->NumberOfThreads();
}

bool Vellum::ExtensionIsLoaded(const std::string &name) {
	return instance->ExtensionIsLoaded(name);
}

const char *Vellum::LibraryVersion() {
	return "v0.1.0";
}

const char *Vellum::SourceID() {
	return "vellum-dev";
}

std::string Vellum::Platform() {
	std::string os = "linux";
#if defined(__APPLE__)
	os = "osx";
#elif defined(_WIN32)
	os = "windows";
#endif
	std::string arch = "amd64";
#if defined(__aarch64__) || defined(__ARM_ARCH_ISA_A64)
	arch = "arm64";
#endif
	return os + "_" + arch;
}

} // namespace vellum
