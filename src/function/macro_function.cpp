#include "vellum/function/macro_function.hpp"

#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

MacroFunction::MacroFunction(MacroType type) : type(type) {}

MacroFunction::~MacroFunction() = default;

void MacroFunction::CopyProperties(MacroFunction &other) const {
	other.type = type;
	for (auto &parameter : parameters) {
		other.parameters.push_back(parameter->Copy());
	}
	for (auto &default_parameter : default_parameters) {
		other.default_parameters[default_parameter.first] = default_parameter.second->Copy();
	}
	other.types = types;
}

std::string MacroFunction::ToSQL() const {
	std::string parameter_list;
	for (idx_t i = 0; i < parameters.size(); i++) {
		if (i > 0) {
			parameter_list += ", ";
		}
		auto &parameter_name = parameters[i]->Cast<ColumnRefExpression>().GetColumnName();
		parameter_list += parameter_name;
		// A macro built without declared types (the built-in ones) prints its
		// parameters without types rather than failing on the missing entry.
		if (i < types.size() && types[i].id() != LogicalTypeId::UNKNOWN) {
			parameter_list += " " + types[i].ToString();
		}
		auto default_entry = default_parameters.find(parameter_name);
		if (default_entry != default_parameters.end()) {
			parameter_list += " := " + default_entry->second->ToString();
		}
	}
	return "(" + parameter_list + ") AS ";
}

} // namespace vellum
