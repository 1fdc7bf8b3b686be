#include "vellum/main/statement_properties.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/constants.hpp"

namespace vellum {

namespace {

StatementProperties::CatalogIdentity GetIdentity(Catalog &catalog, ClientContext &context) {
	// a catalog that keeps no version is recorded with the invalid index, which later checks
	// read as "cannot tell", never as "unchanged"
	auto version = catalog.GetCatalogVersion(context);
	return StatementProperties::CatalogIdentity{catalog.GetOid(),
	                                            version.IsValid() ? version.GetIndex() : DConstants::INVALID_INDEX};
}

} // namespace

void StatementProperties::RegisterDBRead(Catalog &catalog, ClientContext &context) {
	read_databases[catalog.GetName()] = GetIdentity(catalog, context);
}

void StatementProperties::RegisterDBModify(Catalog &catalog, ClientContext &context) {
	modified_databases[catalog.GetName()] = GetIdentity(catalog, context);
}

} // namespace vellum
