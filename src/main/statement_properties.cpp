#include "vellum/main/statement_properties.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/constants.hpp"

namespace vellum {

void StatementProperties::RegisterDBModify(Catalog &catalog, ClientContext &context) {
	CatalogIdentity identity;
	identity.catalog_oid = catalog.GetOid();
	auto version = catalog.GetCatalogVersion(context);
	identity.catalog_version = version.IsValid() ? version.GetIndex() : DConstants::INVALID_INDEX;
	modified_databases[catalog.GetName()] = identity;
}

} // namespace vellum
