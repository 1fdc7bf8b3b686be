#include "vellum/catalog/default/default_generator.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/common/exception.hpp"

namespace vellum {

DefaultGenerator::DefaultGenerator(Catalog &catalog) : catalog(catalog), created_all_entries(false) {}

DefaultGenerator::~DefaultGenerator() = default;

unique_ptr<CatalogEntry> DefaultGenerator::CreateDefaultEntry(ClientContext &context, const std::string &entry_name) {
	throw InternalException("CreateDefaultEntry with ClientContext called but not supported in this generator");
}

unique_ptr<CatalogEntry> DefaultGenerator::CreateDefaultEntry(CatalogTransaction transaction,
                                                              const std::string &entry_name) {
	if (!transaction.context) {
		return nullptr;
	}
	return CreateDefaultEntry(*transaction.context, entry_name);
}

} // namespace vellum
