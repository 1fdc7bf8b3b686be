#include "vellum/optimizer/matcher/type_matcher.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

bool TypeMatcherId::Match(const LogicalType &type) {
	return type.id() == type_id;
}

bool IntegerTypeMatcher::Match(const LogicalType &type) {
	return type.IsIntegral();
}

bool SetTypesMatcher::Match(const LogicalType &type) {
	for (auto &candidate : types) {
		if (candidate == type) {
			return true;
		}
	}
	return false;
}

unique_ptr<TypeMatcher> GetSmallIntegerTypesMatcher() {
	return make_uniq<SetTypesMatcher>(vector<LogicalType> {LogicalType::TINYINT, LogicalType::SMALLINT,
	                                                       LogicalType::INTEGER, LogicalType::BIGINT,
	                                                       LogicalType::UTINYINT, LogicalType::USMALLINT,
	                                                       LogicalType::UINTEGER, LogicalType::UBIGINT});
}

} // namespace vellum
