#include "vellum/function/builtin_functions.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"

namespace vellum {

BuiltinFunctions::BuiltinFunctions(CatalogTransaction transaction, Catalog &catalog)
    : transaction(transaction), catalog(catalog) {}

BuiltinFunctions::~BuiltinFunctions() = default;

void BuiltinFunctions::Initialize() {
	// "noaccent" and "nfc" follow "nocase" here once their functions exist.
	AddCollation("nocase", LowerFun::GetFunction(), true, false);
}

void BuiltinFunctions::AddCollation(std::string name, ScalarFunction function, bool combinable,
                                    bool not_required_for_equality) {
	CreateCollationInfo info(std::move(name), std::move(function), combinable, not_required_for_equality);
	info.schema = "main";
	info.internal = true;
	catalog.CreateCollation(transaction, info);
}

} // namespace vellum
