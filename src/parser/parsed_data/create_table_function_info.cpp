#include "vellum/parser/parsed_data/create_table_function_info.hpp"

#include "vellum/parser/parsed_data/alter_table_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateTableFunctionInfo::CreateTableFunctionInfo(TableFunctionSet set)
    : CreateFunctionInfo(CatalogType::TABLE_FUNCTION_ENTRY), functions(std::move(set)) {
	name = functions.name;
	for (auto &function : functions.functions) {
		function.name = functions.name;
	}
	internal = true;
}

CreateTableFunctionInfo::CreateTableFunctionInfo(TableFunction function)
    : CreateTableFunctionInfo(TableFunctionSet(std::move(function))) {}

unique_ptr<CreateInfo> CreateTableFunctionInfo::Copy() const {
	TableFunctionSet set(functions.name);
	set.functions = functions.functions;
	auto result = make_uniq<CreateTableFunctionInfo>(std::move(set));
	CopyFunctionProperties(*result);
	return std::move(result);
}

unique_ptr<AlterInfo> CreateTableFunctionInfo::GetAlterInfo() const {
	TableFunctionSet set(functions.name);
	set.functions = functions.functions;
	return make_uniq<AddTableFunctionOverloadInfo>(AlterEntryData(catalog, schema, name, OnEntryNotFound::RETURN_NULL),
	                                               std::move(set));
}

} // namespace vellum
