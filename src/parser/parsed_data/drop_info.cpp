#include "vellum/parser/parsed_data/drop_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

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

void DropInfo::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Writing a DROP record is not implemented yet");
}

} // namespace vellum
