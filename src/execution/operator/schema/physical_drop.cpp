#include "vellum/execution/operator/schema/physical_drop.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"

namespace vellum {

namespace {

//! A connection must never be left on a schema that no longer exists: dropping the schema it
//! uses moves it back to "main", as SET schema = 'main' would.
void LeaveDroppedSchema(ClientContext &context, const DropInfo &info) {
	auto &search_path = *ClientData::Get(context).catalog_search_path;
	auto &current = search_path.GetDefault();
	// an entry set without a catalog means the default database
	auto current_catalog =
	    IsInvalidCatalog(current.catalog) ? DatabaseManager::GetDefaultDatabase(context) : current.catalog;
	if (current_catalog != info.catalog || current.schema != info.name) {
		return;
	}
	search_path.Set(CatalogSearchEntry(std::string(), "main"), CatalogSetPathType::SET_SCHEMA);
}

} // namespace

PhysicalDrop::PhysicalDrop(PhysicalPlan &physical_plan, vector<LogicalType> types, unique_ptr<DropInfo> info_p,
                           idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::DROP, std::move(types), estimated_cardinality),
      info(std::move(info_p)) {}

PhysicalDrop::~PhysicalDrop() = default;

SourceResultType PhysicalDrop::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	auto &client = context.client;
	switch (info->type) {
	case CatalogType::PREPARED_STATEMENT: {
		// DEALLOCATE of a name that was never prepared is not an error
		auto &prepared = ClientData::Get(client).prepared_statements;
		prepared.erase(info->name);
		break;
	}
	case CatalogType::SECRET_ENTRY:
		// Least form: the drop record does not carry the persistence mode and storage of a secret yet
		throw NotImplementedException("DROP SECRET is not implemented yet");
	case CatalogType::SCHEMA_ENTRY: {
		auto &catalog = Catalog::GetCatalog(client, info->catalog);
		catalog.DropEntry(client, *info);
		LeaveDroppedSchema(client, *info);
		break;
	}
	default: {
		auto &catalog = Catalog::GetCatalog(client, info->catalog);
		catalog.DropEntry(client, *info);
		break;
	}
	}
	return SourceResultType::FINISHED;
}

} // namespace vellum
