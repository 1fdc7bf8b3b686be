#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/scalar/generic_functions.hpp"

namespace vellum {

unique_ptr<FunctionData> SortKeyBindData::Copy() const {
	auto result = make_uniq<SortKeyBindData>();
	result->modifiers = modifiers;
	return std::move(result);
}

bool SortKeyBindData::Equals(const FunctionData &other) const {
	return modifiers == other.Cast<SortKeyBindData>().modifiers;
}

} // namespace vellum
