#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateCollationInfo::CreateCollationInfo(std::string name_p, ScalarFunction function_p, bool combinable,
                                         bool not_required_for_equality)
    : CreateInfo(CatalogType::COLLATION_ENTRY), name(std::move(name_p)), function(std::move(function_p)),
      combinable(combinable), not_required_for_equality(not_required_for_equality) {
	internal = true;
}

unique_ptr<CreateInfo> CreateCollationInfo::Copy() const {
	auto result = make_uniq<CreateCollationInfo>(name, function, combinable, not_required_for_equality);
	CopyProperties(*result);
	return std::move(result);
}

} // namespace vellum
