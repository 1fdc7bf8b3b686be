#include "vellum/main/client_data.hpp"

#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/random_engine.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_context_file_opener.hpp"
#include "vellum/main/client_file_system.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_profiler.hpp"

namespace vellum {

ClientData::ClientData(ClientContext &context) {
	catalog_search_path = make_uniq<CatalogSearchPath>(context);
	profiler = make_shared_ptr<QueryProfiler>(context);
	if (context.db) {
		auto &db = *context.db;
		temporary_objects = make_shared_ptr<AttachedDatabase>(db, AttachedDatabaseType::TEMP_DATABASE);
		temporary_objects->oid = DatabaseManager::Get(db).NextOid();
	}
	// A negative seed asks the engine for a random one.
	random_engine = make_uniq<RandomEngine>(-1);
	file_opener = make_uniq<ClientContextFileOpener>(context);
	if (context.db) {
		client_file_system = make_uniq<ClientFileSystem>(context);
		temporary_objects->Initialize(&context);
	}
}

ClientData::~ClientData() = default;

RandomEngine &RandomEngine::Get(ClientContext &context) {
	return *ClientData::Get(context).random_engine;
}

ClientData &ClientData::Get(ClientContext &context) {
	return *context.client_data;
}

const ClientData &ClientData::Get(const ClientContext &context) {
	return *context.client_data;
}

} // namespace vellum
