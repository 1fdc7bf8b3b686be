#include "vellum/main/database.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/extension/linked_extensions.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

#include <algorithm>
#include <thread>

namespace vellum {

DatabaseInstance::DatabaseInstance() : log_manager(make_uniq<LogManager>()) {
	buffer_manager = make_uniq<StandardBufferManager>(*this, std::string());
	// The system database draws object ids from the manager, so the manager
	// must be in place before it is created.
	db_manager = make_uniq<DatabaseManager>(*this);
	db_manager->InitializeSystemCatalog();

	// The workers start last, once everything a task may reach is in place.
	scheduler = make_uniq<TaskScheduler>(*this);
	if (config.options.maximum_threads == DConstants::INVALID_INDEX) {
		config.options.maximum_threads = std::max<idx_t>(std::thread::hardware_concurrency(), 1);
	}
	scheduler->SetThreads(config.options.maximum_threads, config.options.external_threads);
	scheduler->RelaunchThreads();

	// the extensions linked into the program come last, once the system catalog they
	// register into is in place
	LoadLinkedExtensions(*this);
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

TaskScheduler &DatabaseInstance::GetScheduler() {
	return *scheduler;
}

DatabaseInstance &DatabaseInstance::GetDatabase(ClientContext &context) {
	if (!context.db) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *context.db;
}

} // namespace vellum
