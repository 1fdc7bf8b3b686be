#include "vellum/parser/parsed_data/parse_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

void ParseInfo::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serialize not supported for this type of ParseInfo");
}

std::string ParseInfo::QualifierToString(const std::string &catalog, const std::string &schema,
                                         const std::string &name) {
	std::string result;
	if (!catalog.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(catalog, '"', true) + ".";
		if (!schema.empty()) {
			result += KeywordHelper::WriteOptionallyQuoted(schema, '"', true) + ".";
		}
	} else if (!schema.empty() && schema != "main") {
		result += KeywordHelper::WriteOptionallyQuoted(schema, '"', true) + ".";
	}
	result += KeywordHelper::WriteOptionallyQuoted(name, '"', true);
	return result;
}

} // namespace vellum
