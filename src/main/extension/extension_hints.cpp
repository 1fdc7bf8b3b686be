// What the user is told when an extension is missing: the statements that install and load
// it, similar extension names, and the troubleshooting page of failed downloads.

#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_helper.hpp"

namespace vellum {

std::string ExtensionHelper::AddExtensionInstallHintToErrorMsg(DatabaseInstance &db, const std::string &base_error,
                                                               const std::string &extension_name) {
	auto &config = DBConfig::GetConfig(db);
	std::string install_hint;
	if (CanAutoloadExtension(extension_name)) {
		if (!config.options.autoload_known_extensions) {
			install_hint = "Please try installing and loading the " + extension_name +
			               " extension by running:\nINSTALL " + extension_name + ";\nLOAD " + extension_name +
			               ";\n\nAlternatively, consider enabling auto-install and auto-load by running:\nSET "
			               "autoinstall_known_extensions=1;\nSET autoload_known_extensions=1;";
		} else if (!config.options.autoinstall_known_extensions) {
			install_hint = "Please try installing the " + extension_name + " extension by running:\nINSTALL " +
			               extension_name +
			               ";\n\nAlternatively, consider enabling autoinstall by running:\nSET "
			               "autoinstall_known_extensions=1;";
		}
	} else {
		install_hint = "Please try installing and loading the " + extension_name + " extension:\nINSTALL " +
		               extension_name + ";\nLOAD " + extension_name + ";\n\n";
	}
	if (install_hint.empty()) {
		return base_error;
	}
	return base_error + "\n\n" + install_hint;
}

std::string ExtensionHelper::AddExtensionInstallHintToErrorMsg(ClientContext &context, const std::string &base_error,
                                                               const std::string &extension_name) {
	return AddExtensionInstallHintToErrorMsg(DatabaseInstance::GetDatabase(context), base_error, extension_name);
}

bool ExtensionHelper::CreateSuggestions(const std::string &extension_name, std::string &message) {
	auto lowercase_name = StringUtil::Lower(extension_name);
	vector<std::string> candidates;
	for (idx_t index = 0; index < DefaultExtensionCount(); index++) {
		candidates.emplace_back(GetDefaultExtension(index).name);
	}
	for (idx_t index = 0; index < ExtensionAliasCount(); index++) {
		candidates.emplace_back(GetExtensionAlias(index).alias);
	}
	// The string utility always keeps the best candidate; a suggestion must also be close.
	static constexpr double MINIMUM_SIMILARITY = 0.5;
	vector<std::string> suggestions;
	for (auto &candidate : StringUtil::TopNJaroWinkler(candidates, lowercase_name, 5, MINIMUM_SIMILARITY)) {
		if (StringUtil::SimilarityRating(candidate, lowercase_name) >= MINIMUM_SIMILARITY) {
			suggestions.push_back(candidate);
		}
	}
	message = StringUtil::CandidatesMessage(suggestions, "Candidate extensions");
	for (auto &suggestion : suggestions) {
		if (suggestion == lowercase_name) {
			message = "Extension \"" + extension_name + "\" is an existing extension.\n";
			return true;
		}
	}
	return false;
}

std::string ExtensionHelper::ExtensionInstallDocumentationLink(const std::string &extension_name) {
	auto components = PathComponents();
	// The project's documentation is not published yet; the address names where it will be.
	std::string link = "https://vellum.invalid/docs/stable/extensions/troubleshooting";
	return link + "?version=" + components[0] + "&platform=" + components[1] + "&extension=" + extension_name;
}

} // namespace vellum
