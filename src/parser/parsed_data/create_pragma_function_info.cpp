#include "vellum/parser/parsed_data/create_pragma_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreatePragmaFunctionInfo::CreatePragmaFunctionInfo(PragmaFunction function)
    : CreateFunctionInfo(CatalogType::PRAGMA_FUNCTION_ENTRY), functions(function.name) {
	name = function.name;
	functions.AddFunction(std::move(function));
	internal = true;
}

CreatePragmaFunctionInfo::CreatePragmaFunctionInfo(std::string name_p, PragmaFunctionSet functions_p)
    : CreateFunctionInfo(CatalogType::PRAGMA_FUNCTION_ENTRY), functions(std::move(functions_p)) {
	name = std::move(name_p);
	internal = true;
}

unique_ptr<CreateInfo> CreatePragmaFunctionInfo::Copy() const {
	PragmaFunctionSet set(functions.name);
	set.functions = functions.functions;
	auto result = make_uniq<CreatePragmaFunctionInfo>(set.name, std::move(set));
	CopyFunctionProperties(*result);
	return std::move(result);
}

} // namespace vellum
