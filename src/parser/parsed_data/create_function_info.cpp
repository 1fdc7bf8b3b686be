#include "vellum/parser/parsed_data/create_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateFunctionInfo::CreateFunctionInfo(CatalogType type, std::string schema) : CreateInfo(type, std::move(schema)) {}

CreateFunctionInfo::~CreateFunctionInfo() = default;

void CreateFunctionInfo::CopyFunctionProperties(CreateFunctionInfo &other) const {
	CopyProperties(other);
	other.name = name;
	other.alias_of = alias_of;
	other.descriptions = descriptions;
}

} // namespace vellum
