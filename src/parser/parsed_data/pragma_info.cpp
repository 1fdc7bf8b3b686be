#include "vellum/parser/parsed_data/pragma_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

unique_ptr<PragmaInfo> PragmaInfo::Copy() const {
	auto result = make_uniq<PragmaInfo>();
	result->name = name;
	for (auto &parameter : parameters) {
		result->parameters.push_back(parameter->Copy());
	}
	for (auto &entry : named_parameters) {
		result->named_parameters.insert(std::make_pair(entry.first, entry.second->Copy()));
	}
	return result;
}

std::string PragmaInfo::ToString() const {
	std::string result = "PRAGMA " + KeywordHelper::WriteOptionallyQuoted(name);
	if (!parameters.empty()) {
		result += "(";
		for (idx_t i = 0; i < parameters.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += parameters[i]->ToString();
		}
		result += ")";
	}
	return result + ";";
}

} // namespace vellum
