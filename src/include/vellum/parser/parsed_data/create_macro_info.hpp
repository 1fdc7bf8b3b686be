#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/function/macro_function.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! CREATE MACRO: a scalar (MACRO_ENTRY) or table (TABLE_MACRO_ENTRY) macro
//! with its overloads, the first definition first.
struct CreateMacroInfo : public CreateFunctionInfo {
	//! Empty catalog and schema, no definitions.
	explicit CreateMacroInfo(CatalogType type);
	CreateMacroInfo(CatalogType type, unique_ptr<MacroFunction> function,
	                vector<unique_ptr<MacroFunction>> extra_functions);
	~CreateMacroInfo() override;

	vector<unique_ptr<MacroFunction>> macros;

public:
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
	//! Copies of every definition after the first.
	vector<unique_ptr<MacroFunction>> GetAllButFirstFunction() const;
};

} // namespace vellum
