#include "vellum/parser/parsed_data/drop_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

DropInfo::DropInfo()
    : ParseInfo(ParseInfoType::DROP_INFO), type(CatalogType::INVALID), if_not_found(OnEntryNotFound::THROW_EXCEPTION),
      cascade(false), allow_drop_internal(false) {}

DropInfo::DropInfo(const DropInfo &info)
    : ParseInfo(ParseInfoType::DROP_INFO), type(info.type), catalog(info.catalog), schema(info.schema), name(info.name),
      if_not_found(info.if_not_found), cascade(info.cascade), allow_drop_internal(info.allow_drop_internal) {}

unique_ptr<DropInfo> DropInfo::Copy() const {
	return make_uniq<DropInfo>(*this);
}

std::string DropInfo::ToString() const {
	if (type == CatalogType::PREPARED_STATEMENT) {
		return "DEALLOCATE PREPARE " + KeywordHelper::WriteOptionallyQuoted(name, '"', true) + ";";
	}
	std::string result = "DROP " + ParseInfo::TypeToString(type);
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += " IF EXISTS";
	}
	result += " " + ParseInfo::QualifierToString(catalog, schema, name);
	if (cascade) {
		result += " CASCADE";
	}
	return result + ";";
}

void DropInfo::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Writing a DROP record is not implemented yet");
}

} // namespace vellum
