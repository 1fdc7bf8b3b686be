#include "vellum/parser/parsed_data/detach_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

unique_ptr<DetachInfo> DetachInfo::Copy() const {
	auto result = make_uniq<DetachInfo>();
	result->name = name;
	result->if_not_found = if_not_found;
	return result;
}

std::string DetachInfo::ToString() const {
	std::string result = "DETACH DATABASE";
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += " IF EXISTS";
	}
	return result + " " + KeywordHelper::WriteOptionallyQuoted(name) + ";";
}

} // namespace vellum
