#include "vellum/catalog/similar_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"

namespace vellum {

std::string SimilarCatalogEntry::GetQualifiedName(bool qualify_catalog, bool qualify_schema) const {
	std::string result;
	if (qualify_catalog) {
		result += schema->ParentCatalog().GetName();
	}
	if (qualify_schema) {
		if (!result.empty()) {
			result += ".";
		}
		result += schema->name;
	}
	if ((qualify_catalog || qualify_schema) && !result.empty()) {
		result += ".";
	}
	return result + name;
}

} // namespace vellum
