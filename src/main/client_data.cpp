#include "vellum/main/client_data.hpp"

#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/query_profiler.hpp"

namespace vellum {

ClientData::ClientData(ClientContext &context) : profiler(make_shared_ptr<QueryProfiler>(context)) {
	if (context.db) {
		temporary_objects = make_shared_ptr<AttachedDatabase>(*context.db, AttachedDatabaseType::TEMP_DATABASE);
		temporary_objects->Initialize(&context);
	}
	catalog_search_path = make_uniq<CatalogSearchPath>(context);
}

ClientData::~ClientData() = default;

ClientData &ClientData::Get(ClientContext &context) {
	return *context.client_data;
}

const ClientData &ClientData::Get(const ClientContext &context) {
	return *context.client_data;
}

} // namespace vellum
