#include "vellum/main/extension/extension_loader.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"

#include <utility>

namespace vellum {

ExtensionLoader::ExtensionLoader(DatabaseInstance &db, std::string extension_name)
    : db(db), extension_name(std::move(extension_name)) {}

void ExtensionLoader::RegisterFunction(CreateScalarFunctionInfo &info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterFunction(CreateAggregateFunctionInfo &info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::FinalizeLoad() {}

} // namespace vellum
