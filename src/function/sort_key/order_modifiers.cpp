#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/create_sort_key.hpp"

namespace vellum {

OrderModifiers OrderModifiers::Parse(const std::string &text) {
	auto lowered = StringUtil::Replace(StringUtil::Lower(text), "_", " ");
	// both parts are required and nothing between them is examined: "ascending nulls last"
	// reads as ASC NULLS LAST
	OrderType direction;
	if (StringUtil::StartsWith(lowered, "asc")) {
		direction = OrderType::ASCENDING;
	} else if (StringUtil::StartsWith(lowered, "desc")) {
		direction = OrderType::DESCENDING;
	} else {
		throw BinderException("create_sort_key modifier must start with either ASC or DESC");
	}
	OrderByNullType null_placement;
	if (StringUtil::EndsWith(lowered, "nulls first")) {
		null_placement = OrderByNullType::NULLS_FIRST;
	} else if (StringUtil::EndsWith(lowered, "nulls last")) {
		null_placement = OrderByNullType::NULLS_LAST;
	} else {
		throw BinderException("create_sort_key modifier must end with either NULLS FIRST or NULLS LAST");
	}
	return OrderModifiers(direction, null_placement);
}

} // namespace vellum
