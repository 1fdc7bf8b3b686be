#include "vellum/parser/parsed_data/alter_table_function_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

AlterTableFunctionInfo::AlterTableFunctionInfo(AlterTableFunctionType type, AlterEntryData data)
    : AlterInfo(AlterType::ALTER_TABLE_FUNCTION, std::move(data.catalog), std::move(data.schema), std::move(data.name),
                data.if_not_found),
      alter_table_function_type(type) {}

AlterTableFunctionInfo::~AlterTableFunctionInfo() = default;

AddTableFunctionOverloadInfo::AddTableFunctionOverloadInfo(AlterEntryData data, TableFunctionSet new_overloads)
    : AlterTableFunctionInfo(AlterTableFunctionType::ADD_FUNCTION_OVERLOADS, std::move(data)),
      new_overloads(std::move(new_overloads)) {
	allow_internal = true;
}

AddTableFunctionOverloadInfo::~AddTableFunctionOverloadInfo() = default;

unique_ptr<AlterInfo> AddTableFunctionOverloadInfo::Copy() const {
	return make_uniq<AddTableFunctionOverloadInfo>(GetAlterEntryData(), new_overloads);
}

std::string AddTableFunctionOverloadInfo::ToString() const {
	throw NotImplementedException("NOT PARSABLE");
}

} // namespace vellum
