#include "vellum/parser/parsed_data/alter_view_info.hpp"

#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

AlterViewInfo::AlterViewInfo(AlterViewType type) : AlterInfo(AlterType::ALTER_VIEW), alter_view_type(type) {}

AlterViewInfo::AlterViewInfo(AlterViewType type, AlterEntryData data)
    : AlterInfo(AlterType::ALTER_VIEW, std::move(data.catalog), std::move(data.schema), std::move(data.name),
                data.if_not_found),
      alter_view_type(type) {}

AlterViewInfo::~AlterViewInfo() = default;

RenameViewInfo::RenameViewInfo() : AlterViewInfo(AlterViewType::RENAME_VIEW) {}

RenameViewInfo::RenameViewInfo(AlterEntryData data, std::string new_view_name)
    : AlterViewInfo(AlterViewType::RENAME_VIEW, std::move(data)), new_view_name(std::move(new_view_name)) {}

RenameViewInfo::~RenameViewInfo() = default;

unique_ptr<AlterInfo> RenameViewInfo::Copy() const {
	return make_uniq<RenameViewInfo>(GetAlterEntryData(), new_view_name);
}

std::string RenameViewInfo::ToString() const {
	std::string result = "ALTER VIEW ";
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += "IF EXISTS ";
	}
	result += ParseInfo::QualifierToString(catalog, schema, name);
	result += " RENAME TO " + KeywordHelper::WriteOptionallyQuoted(new_view_name, '"', true);
	return result + ";";
}

} // namespace vellum
