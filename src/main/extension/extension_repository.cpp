#include "vellum/main/extension/extension_repository.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"

#include <utility>

namespace vellum {

namespace {

struct BuiltInRepository {
	const char *name;
	const char *path;
};

// The remote hosts are placeholders under the reserved ".invalid" domain until the project
// runs its own repositories: no download can reach a host that someone else controls.
const BuiltInRepository BUILT_IN_REPOSITORIES[] = {{"core", "http://extensions.vellum.invalid"},
                                                   {"core_nightly", "http://nightly-extensions.vellum.invalid"},
                                                   {"community", "http://community-extensions.vellum.invalid"},
                                                   {"local_build_debug", "./build/debug/repository"},
                                                   {"local_build_release", "./build/release/repository"}};

} // namespace

ExtensionRepository::ExtensionRepository() : name("core"), path(TryGetRepositoryUrl("core")) {}

ExtensionRepository::ExtensionRepository(std::string name_p, std::string path_p)
    : name(std::move(name_p)), path(std::move(path_p)) {}

std::string ExtensionRepository::ToReadableString() const {
	return name.empty() ? path : name;
}

std::string ExtensionRepository::TryGetRepositoryUrl(const std::string &repository) {
	for (auto &entry : BUILT_IN_REPOSITORIES) {
		if (repository == entry.name) {
			return entry.path;
		}
	}
	return std::string();
}

std::string ExtensionRepository::TryConvertUrlToKnownRepository(const std::string &url) {
	for (auto &entry : BUILT_IN_REPOSITORIES) {
		if (url == entry.path) {
			return entry.name;
		}
	}
	return std::string();
}

std::string ExtensionRepository::GetRepository(const std::string &repository_url) {
	auto alias = TryConvertUrlToKnownRepository(repository_url);
	return alias.empty() ? repository_url : alias;
}

ExtensionRepository ExtensionRepository::GetCoreRepository() {
	return ExtensionRepository("core", TryGetRepositoryUrl("core"));
}

ExtensionRepository ExtensionRepository::GetDefaultRepository(optional_ptr<DBConfig> config) {
	if (config && !config->options.custom_extension_repo.empty()) {
		return ExtensionRepository("", config->options.custom_extension_repo);
	}
	return GetCoreRepository();
}

ExtensionRepository ExtensionRepository::GetDefaultRepository(ClientContext &context) {
	return GetDefaultRepository(&DBConfig::GetConfig(context));
}

ExtensionRepository ExtensionRepository::GetRepositoryByUrl(const std::string &url) {
	if (url.empty()) {
		return GetCoreRepository();
	}
	return ExtensionRepository(TryConvertUrlToKnownRepository(url), url);
}

} // namespace vellum
