#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"

#include "vellum/parser/parsed_data/alter_scalar_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateScalarFunctionInfo::CreateScalarFunctionInfo(ScalarFunctionSet set)
    : CreateFunctionInfo(CatalogType::SCALAR_FUNCTION_ENTRY), functions(std::move(set)) {
	name = functions.name;
	for (auto &function : functions.functions) {
		function.name = functions.name;
	}
	internal = true;
}

CreateScalarFunctionInfo::CreateScalarFunctionInfo(ScalarFunction function)
    : CreateScalarFunctionInfo(ScalarFunctionSet(std::move(function))) {}

unique_ptr<CreateInfo> CreateScalarFunctionInfo::Copy() const {
	ScalarFunctionSet set(functions.name);
	set.functions = functions.functions;
	auto result = make_uniq<CreateScalarFunctionInfo>(std::move(set));
	CopyFunctionProperties(*result);
	return std::move(result);
}

unique_ptr<AlterInfo> CreateScalarFunctionInfo::GetAlterInfo() const {
	auto copy = unique_ptr<CreateScalarFunctionInfo>(static_cast<CreateScalarFunctionInfo *>(Copy().release()));
	return make_uniq<AddScalarFunctionOverloadInfo>(AlterEntryData(catalog, schema, name, OnEntryNotFound::RETURN_NULL),
	                                                std::move(copy));
}

} // namespace vellum
