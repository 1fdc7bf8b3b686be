#include "vellum/parser/parsed_data/create_type_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateTypeInfo::CreateTypeInfo()
    : CreateInfo(CatalogType::TYPE_ENTRY), logical_type(LogicalTypeId::INVALID), bind_function(nullptr) {}

CreateTypeInfo::CreateTypeInfo(std::string name_p, LogicalType type, bind_logical_type_function_t bind_function)
    : CreateInfo(CatalogType::TYPE_ENTRY), name(std::move(name_p)), logical_type(std::move(type)),
      bind_function(bind_function) {}

CreateTypeInfo::~CreateTypeInfo() = default;

unique_ptr<CreateInfo> CreateTypeInfo::Copy() const {
	auto result = make_uniq<CreateTypeInfo>();
	CopyProperties(*result);
	result->name = name;
	result->logical_type = logical_type;
	if (query) {
		result->query = query->Copy();
	}
	result->bind_function = bind_function;
	return std::move(result);
}

std::string CreateTypeInfo::ToString() const {
	std::string result = GetCreatePrefix("TYPE");
	result += ParseInfo::QualifierToString(temporary ? std::string() : catalog, schema, name);
	switch (logical_type.id()) {
	case LogicalTypeId::ENUM: {
		result += " AS ENUM ( ";
		auto size = EnumType::GetSize(logical_type);
		for (idx_t i = 0; i < size; i++) {
			if (i > 0) {
				result += ", ";
			}
			result += KeywordHelper::WriteQuoted(EnumType::GetString(logical_type, i).GetString(), '\'');
		}
		result += " )";
		break;
	}
	case LogicalTypeId::INVALID:
		result += " AS ENUM (" + query->ToString() + ")";
		break;
	case LogicalTypeId::USER:
		result +=
		    " AS " + ParseInfo::QualifierToString(UserType::GetCatalog(logical_type), UserType::GetSchema(logical_type),
		                                          UserType::GetTypeName(logical_type));
		break;
	default:
		result += " AS " + logical_type.ToString();
		break;
	}
	return result + ";";
}

} // namespace vellum
