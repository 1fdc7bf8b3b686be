#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"

#include <string>

namespace vellum {

//! A started in-memory database instance (main database "memory").
inline shared_ptr<DatabaseInstance> OpenTestInstance(DBConfig *config = nullptr) {
	Vellum database(nullptr, config);
	return database.instance;
}

//! Attaches a new in-memory database under the name, the way ATTACH does.
inline void AttachInMemoryDatabase(DatabaseInstance &db, const std::string &name) {
	Connection connection(db);
	auto &context = *connection.context;
	context.transaction.BeginTransaction();
	AttachInfo info;
	info.name = name;
	info.path = ":memory:";
	AttachOptions options(info.options, AccessMode::AUTOMATIC);
	auto &manager = DatabaseManager::Get(db);
	auto attached = manager.AttachDatabase(context, info, options);
	attached->Initialize(&context);
	attached->FinalizeLoad(&context);
	manager.FinalizeAttach(context, info, std::move(attached));
	context.transaction.Commit();
}

//! A started instance with one more in-memory database, which is the default database.
inline shared_ptr<DatabaseInstance> OpenTestInstanceWithDefault(const std::string &name) {
	auto db = OpenTestInstance();
	AttachInMemoryDatabase(*db, name);
	Connection connection(*db);
	DatabaseManager::Get(*db).SetDefaultDatabase(*connection.context, name);
	return db;
}

} // namespace vellum
