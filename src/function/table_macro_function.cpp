#include "vellum/function/table_macro_function.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TableMacroFunction::TableMacroFunction() : MacroFunction(MacroType::TABLE_MACRO) {}

TableMacroFunction::TableMacroFunction(unique_ptr<QueryNode> query_node)
    : MacroFunction(MacroType::TABLE_MACRO), query_node(std::move(query_node)) {}

TableMacroFunction::~TableMacroFunction() = default;

unique_ptr<MacroFunction> TableMacroFunction::Copy() const {
	auto result = make_uniq<TableMacroFunction>(query_node->Copy());
	CopyProperties(*result);
	return std::move(result);
}

std::string TableMacroFunction::ToSQL() const {
	return MacroFunction::ToSQL() + "TABLE (" + query_node->ToString() + ")";
}

} // namespace vellum
