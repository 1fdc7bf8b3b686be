#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateMacroInfo::CreateMacroInfo(CatalogType type) : CreateFunctionInfo(type, std::string()) {}

CreateMacroInfo::CreateMacroInfo(CatalogType type, unique_ptr<MacroFunction> function,
                                 vector<unique_ptr<MacroFunction>> extra_functions)
    : CreateFunctionInfo(type, std::string()) {
	macros.push_back(std::move(function));
	for (auto &extra : extra_functions) {
		macros.push_back(std::move(extra));
	}
}

CreateMacroInfo::~CreateMacroInfo() = default;

unique_ptr<CreateInfo> CreateMacroInfo::Copy() const {
	auto result = make_uniq<CreateMacroInfo>(type);
	for (auto &macro : macros) {
		result->macros.push_back(macro->Copy());
	}
	result->name = name;
	CopyFunctionProperties(*result);
	return std::move(result);
}

std::string CreateMacroInfo::ToString() const {
	std::string result = GetCreatePrefix("MACRO");
	result += ParseInfo::QualifierToString(temporary ? std::string() : catalog, schema, name);
	result += " ";
	std::string definitions;
	for (auto &macro : macros) {
		if (!definitions.empty()) {
			definitions += ", ";
		}
		definitions += macro->ToSQL();
	}
	return result + definitions + ";";
}

vector<unique_ptr<MacroFunction>> CreateMacroInfo::GetAllButFirstFunction() const {
	vector<unique_ptr<MacroFunction>> result;
	for (idx_t i = 1; i < macros.size(); i++) {
		result.push_back(macros[i]->Copy());
	}
	return result;
}

} // namespace vellum
