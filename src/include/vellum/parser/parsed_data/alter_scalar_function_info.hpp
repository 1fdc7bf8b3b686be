#pragma once

#include "vellum/parser/parsed_data/alter_info.hpp"

#include <cstdint>

namespace vellum {

struct CreateScalarFunctionInfo;

//! Persisted by value: never renumber.
enum class AlterScalarFunctionType : uint8_t { INVALID = 0, ADD_FUNCTION_OVERLOADS = 1 };

//! The base of alterations of scalar function entries.
struct AlterScalarFunctionInfo : public AlterInfo {
	AlterScalarFunctionInfo(AlterScalarFunctionType type, AlterEntryData data);
	~AlterScalarFunctionInfo() override;

	AlterScalarFunctionType alter_scalar_function_type;

public:
	CatalogType GetCatalogType() const override { return CatalogType::SCALAR_FUNCTION_ENTRY; }
};

//! Adds the overloads of a create record (with its descriptions) to an
//! existing scalar function entry; allowed on internal entries.
struct AddScalarFunctionOverloadInfo : public AlterScalarFunctionInfo {
	AddScalarFunctionOverloadInfo(AlterEntryData data, unique_ptr<CreateScalarFunctionInfo> new_overloads);
	~AddScalarFunctionOverloadInfo() override;

	unique_ptr<CreateScalarFunctionInfo> new_overloads;

public:
	unique_ptr<AlterInfo> Copy() const override;
	//! NotImplementedException: the record has no SQL form.
	std::string ToString() const override;
};

} // namespace vellum
