#include "vellum/main/database.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

namespace vellum {

DatabaseInstance::DatabaseInstance() : log_manager(make_uniq<LogManager>()) {
	buffer_manager = make_uniq<StandardBufferManager>(*this, std::string());
	// The system database draws object ids from the manager, so the manager
	// must be in place before it is created.
	db_manager = make_uniq<DatabaseManager>(*this);
	db_manager->InitializeSystemCatalog();
}

DatabaseInstance::~DatabaseInstance() = default;

LogManager &DatabaseInstance::GetLogManager() const {
	return *log_manager;
}

DatabaseManager &DatabaseInstance::GetDatabaseManager() const {
	return *db_manager;
}

BufferManager &DatabaseInstance::GetBufferManager() const {
	return *buffer_manager;
}

DatabaseInstance &DatabaseInstance::GetDatabase(ClientContext &context) {
	if (!context.db) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *context.db;
}

} // namespace vellum
