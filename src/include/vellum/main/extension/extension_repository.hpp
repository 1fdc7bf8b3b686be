#pragma once

#include "vellum/common/optional_ptr.hpp"

#include <string>

namespace vellum {

class ClientContext;
struct DBConfig;

//! A place extensions are installed from: a built-in alias with its base URL or directory,
//! or a URL or directory known only by itself (empty name). A value type; the base path
//! never ends in a slash, so that download paths are appended to it directly.
class ExtensionRepository {
public:
	//! The core repository.
	ExtensionRepository();
	ExtensionRepository(std::string name, std::string path);

	//! The alias; empty for a repository known only by its path.
	std::string name;
	//! The base URL or directory.
	std::string path;

public:
	//! The name when there is one, else the path.
	std::string ToReadableString() const;

	//! The base path of the built-in repository with this alias (compared exactly); empty for
	//! any other text.
	static std::string TryGetRepositoryUrl(const std::string &repository);
	//! The alias of the built-in repository with exactly this base path; empty otherwise.
	static std::string TryConvertUrlToKnownRepository(const std::string &url);
	//! The alias of a built-in base path, else the text unchanged.
	static std::string GetRepository(const std::string &repository_url);
	static ExtensionRepository GetCoreRepository();
	//! The repository of the `custom_extension_repository` setting (no alias, even for a
	//! built-in path) when it is set, else the core repository.
	static ExtensionRepository GetDefaultRepository(optional_ptr<DBConfig> config);
	static ExtensionRepository GetDefaultRepository(ClientContext &context);
	//! The core repository for the empty text; else the text with its alias, if it has one.
	static ExtensionRepository GetRepositoryByUrl(const std::string &url);
};

} // namespace vellum
