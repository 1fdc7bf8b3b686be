#include "vellum/function/builtin_functions.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/function/function_set.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/function/table/range.hpp"
#include "vellum/function/table/repeat.hpp"
#include "vellum/function/table/table_scan.hpp"
#include "vellum/function/table/unnest.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"

namespace vellum {

BuiltinFunctions::BuiltinFunctions(CatalogTransaction transaction, Catalog &catalog)
    : transaction(transaction), catalog(catalog) {}

BuiltinFunctions::~BuiltinFunctions() = default;

void BuiltinFunctions::Initialize() {
	RegisterTableScanFunctions();
	RegisterTableFunctions();
	// "noaccent" and "nfc" follow "nocase" here once their functions exist.
	AddCollation("nocase", LowerFun::GetFunction(), true, false);
}

void BuiltinFunctions::RegisterTableScanFunctions() {
	TableScanFunction::RegisterFunction(*this);
}

void BuiltinFunctions::RegisterTableFunctions() {
	// checkpoint, glob, summary, the file readers and query/query_table join in their places
	// as they arrive
	RangeTableFunction::RegisterFunction(*this);
	RepeatTableFunction::RegisterFunction(*this);
	UnnestTableFunction::RegisterFunction(*this);
	RepeatRowTableFunction::RegisterFunction(*this);
}

void BuiltinFunctions::AddFunction(TableFunction function) {
	AddFunction(TableFunctionSet(std::move(function)));
}

void BuiltinFunctions::AddFunction(TableFunctionSet set) {
	CreateTableFunctionInfo info(std::move(set));
	info.schema = "main";
	info.internal = true;
	catalog.CreateTableFunction(transaction, info);
}

void BuiltinFunctions::AddCollation(std::string name, ScalarFunction function, bool combinable,
                                    bool not_required_for_equality) {
	CreateCollationInfo info(std::move(name), std::move(function), combinable, not_required_for_equality);
	info.schema = "main";
	info.internal = true;
	catalog.CreateCollation(transaction, info);
}

} // namespace vellum
