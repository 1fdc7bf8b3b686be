#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"
#include "vellum/function/function.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

BinderException BinderException::NoMatchingFunction(const std::string &catalog_name, const std::string &schema_name,
                                                    const std::string &name, const vector<LogicalType> &arguments,
                                                    const vector<std::string> &candidates) {
	auto extra_info = Exception::InitializeExtraInfo("NO_MATCHING_FUNCTION", optional_idx());
	auto call = Function::CallToString(catalog_name, schema_name, name, arguments);
	std::string candidate_text;
	for (auto &candidate : candidates) {
		candidate_text += "\t" + candidate + "\n";
	}
	extra_info["name"] = name;
	if (!catalog_name.empty()) {
		extra_info["catalog"] = catalog_name;
	}
	if (!schema_name.empty()) {
		extra_info["schema"] = schema_name;
	}
	extra_info["call"] = call;
	if (!candidates.empty()) {
		extra_info["candidates"] = StringUtil::Join(candidates, ",");
	}
	auto message = StringUtil::Format("No function matches the given name and argument types '%s'. You might need "
	                                  "to add explicit type casts.\n\tCandidate functions:\n%s",
	                                  call, candidate_text);
	return BinderException(message, extra_info);
}

BinderException BinderException::Unsupported(const ParsedExpression &expression, const std::string &message) {
	auto extra_info = Exception::InitializeExtraInfo("UNSUPPORTED", expression.query_location);
	return BinderException(message, extra_info);
}

BinderException BinderException::ColumnNotFound(const std::string &name, const vector<std::string> &similar_bindings,
                                                optional_idx query_location) {
	auto extra_info = Exception::InitializeExtraInfo("COLUMN_NOT_FOUND", query_location);
	extra_info["name"] = name;
	if (similar_bindings.empty()) {
		return BinderException(
		    StringUtil::Format("Referenced column \"%s\" was not found because the FROM clause is missing", name),
		    extra_info);
	}
	extra_info["candidates"] = StringUtil::Join(similar_bindings, ",");
	auto candidates = StringUtil::CandidatesMessage(similar_bindings, "Candidate bindings");
	return BinderException(StringUtil::Format("Referenced column \"%s\" not found in FROM clause!%s", name, candidates),
	                       extra_info);
}

} // namespace vellum
