#include "vellum/common/types/sanitize_value.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

std::string SanitizeValue(std::string text) {
	StringUtil::RTrim(text);
	std::string result;
	result.reserve(text.size());
	for (auto c : text) {
		if (c == '\0') {
			result += "\\0";
		} else {
			result += c;
		}
	}
	return result;
}

} // namespace vellum
