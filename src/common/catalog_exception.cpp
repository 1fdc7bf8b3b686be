#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/tableref/bound_at_clause.hpp"

namespace vellum {

CatalogException CatalogException::MissingEntry(const EntryLookupInfo &lookup_info, const std::string &suggestion) {
	auto &name = lookup_info.GetEntryName();
	auto type = CatalogTypeToString(lookup_info.GetCatalogType());

	std::string did_you_mean;
	if (!suggestion.empty()) {
		did_you_mean = "\nDid you mean \"" + suggestion + "\"?";
	}
	std::string version_info;
	auto at_clause = lookup_info.GetAtClause();
	if (at_clause) {
		version_info = " at " + StringUtil::Lower(at_clause->Unit()) + " " + at_clause->GetValue().ToString();
	}

	auto extra_info = Exception::InitializeExtraInfo("MISSING_ENTRY", lookup_info.GetErrorContext().query_location);
	extra_info["name"] = name;
	extra_info["type"] = type;
	if (!suggestion.empty()) {
		extra_info["candidates"] = suggestion;
	}
	return CatalogException(
	    Exception::ConstructMessage("%s with name %s does not exist%s!%s", type, name, version_info, did_you_mean),
	    extra_info);
}

CatalogException CatalogException::MissingEntry(CatalogType type, const std::string &name,
                                                const std::string &suggestion, QueryErrorContext context) {
	EntryLookupInfo lookup_info(type, name, context);
	return MissingEntry(lookup_info, suggestion);
}

CatalogException CatalogException::MissingEntry(const std::string &type, const std::string &name,
                                                const std::vector<std::string> &suggestions,
                                                QueryErrorContext context) {
	auto extra_info = Exception::InitializeExtraInfo("MISSING_ENTRY", context.query_location);
	extra_info["name"] = name;
	extra_info["type"] = type;
	if (!suggestions.empty()) {
		extra_info["candidates"] = StringUtil::Join(vector<std::string>(suggestions.begin(), suggestions.end()), ", ");
	}
	vector<std::string> candidates(suggestions.begin(), suggestions.end());
	return CatalogException(
	    Exception::ConstructMessage("unrecognized %s \"%s\"\n%s", type, name,
	                                StringUtil::CandidatesErrorMessage(candidates, name, "Did you mean", 5)),
	    extra_info);
}

CatalogException CatalogException::EntryAlreadyExists(CatalogType type, const std::string &name,
                                                      QueryErrorContext context) {
	auto type_text = CatalogTypeToString(type);
	auto extra_info = Exception::InitializeExtraInfo("ENTRY_ALREADY_EXISTS", optional_idx());
	extra_info["name"] = name;
	extra_info["type"] = type_text;
	return CatalogException(StringUtil::Format("%s with name \"%s\" already exists!", type_text, name), extra_info);
}

} // namespace vellum
