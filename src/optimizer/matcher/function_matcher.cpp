#include "vellum/optimizer/matcher/function_matcher.hpp"

namespace vellum {

bool SpecificFunctionMatcher::Match(const std::string &function_name) {
	return function_name == name;
}

bool ManyFunctionMatcher::Match(const std::string &name) {
	return names.find(name) != names.end();
}

} // namespace vellum
