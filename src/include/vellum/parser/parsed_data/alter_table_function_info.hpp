#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"

#include <cstdint>

namespace vellum {

//! Persisted by value: never renumber.
enum class AlterTableFunctionType : uint8_t { INVALID = 0, ADD_FUNCTION_OVERLOADS = 1 };

//! The base of alterations of table function entries.
struct AlterTableFunctionInfo : public AlterInfo {
	AlterTableFunctionInfo(AlterTableFunctionType type, AlterEntryData data);
	~AlterTableFunctionInfo() override;

	AlterTableFunctionType alter_table_function_type;

public:
	CatalogType GetCatalogType() const override { return CatalogType::TABLE_FUNCTION_ENTRY; }
};

//! Adds overloads to an existing table function entry; allowed on internal entries.
struct AddTableFunctionOverloadInfo : public AlterTableFunctionInfo {
	AddTableFunctionOverloadInfo(AlterEntryData data, TableFunctionSet new_overloads);
	~AddTableFunctionOverloadInfo() override;

	TableFunctionSet new_overloads;

public:
	unique_ptr<AlterInfo> Copy() const override;
	//! NotImplementedException: the record has no SQL form.
	std::string ToString() const override;
};

} // namespace vellum
