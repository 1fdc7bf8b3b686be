// Taking over the caller's configuration, attaching the main database and applying the options
// that belong to extensions: the steps of a database's start-up that work on its configuration.

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/error_manager.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/replacement_scan.hpp"
#include "vellum/main/secret/secret_manager.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/parser/parser_extension.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/storage_extension.hpp"

namespace vellum {

void DatabaseInstance::Configure(DBConfig &new_config, const char *database_path) {
	config.options = new_config.options;
	if (config.options.vellum_api.empty()) {
		config.SetOptionByName("vellum_api", Value("cpp"));
	}
	config.options.database_path = database_path ? database_path : std::string();
	if (config.options.temporary_directory.empty()) {
		config.SetDefaultTempDirectory();
	}
	if (config.options.access_mode == AccessMode::UNDEFINED) {
		config.options.access_mode = AccessMode::READ_WRITE;
	}
	config.extension_parameters = new_config.extension_parameters;
	if (new_config.file_system) {
		config.file_system = std::move(new_config.file_system);
	} else {
		// The virtual file system that routes to sub-systems does not exist yet; the database
		// works on the local file system directly.
		config.file_system = FileSystem::CreateLocal();
	}
	if (database_path && !config.options.enable_external_access) {
		// The database's own files stay reachable when external access is off.
		config.AddAllowedPath(database_path);
		config.AddAllowedPath(std::string(database_path) + ".wal");
		if (!config.options.temporary_directory.empty()) {
			config.AddAllowedDirectory(config.options.temporary_directory);
		}
	}
	if (new_config.secret_manager) {
		config.secret_manager = std::move(new_config.secret_manager);
	}
	if (!new_config.storage_extensions.empty()) {
		config.storage_extensions = std::move(new_config.storage_extensions);
	}
	if (config.options.maximum_memory == DConstants::INVALID_INDEX) {
		config.SetDefaultMaxMemory();
	}
	if (config.options.maximum_threads == DConstants::INVALID_INDEX) {
		config.options.maximum_threads = DBConfig::GetSystemMaxThreads(*config.file_system);
	}
	config.allocator = std::move(new_config.allocator);
	if (!config.allocator) {
		config.allocator = make_uniq<Allocator>();
	}
	config.replacement_scans = std::move(new_config.replacement_scans);
	config.parser_extensions = std::move(new_config.parser_extensions);
	config.error_manager = std::move(new_config.error_manager);
	if (!config.error_manager) {
		config.error_manager = make_uniq<ErrorManager>();
	}
	if (!config.default_allocator) {
		config.default_allocator = Allocator::DefaultAllocatorReference();
	}
	// A buffer pool handed in is shared with the caller's other databases.
	config.buffer_pool = std::move(new_config.buffer_pool);
	config.extension_signing_keys = std::move(new_config.extension_signing_keys);
	if (!config.buffer_pool) {
		config.buffer_pool =
		    make_shared_ptr<BufferPool>(config.options.maximum_memory, config.options.track_eviction_timestamps,
		                                config.options.allocator_bulk_deallocation_flush_threshold);
	}
	config.db_cache_entry = std::move(new_config.db_cache_entry);
	config.path_manager = std::move(new_config.path_manager);
}

void DatabaseInstance::CreateMainDatabase() {
	AttachInfo info;
	info.name = AttachedDatabase::ExtractDatabaseName(config.options.database_path, GetFileSystem());
	info.path = config.options.database_path;

	// The transaction is begun on the context directly: start-up needs no SQL.
	Connection connection(*this);
	auto &context = *connection.context;
	context.transaction.BeginTransaction();
	AttachOptions options(config.options);
	auto attached = db_manager->AttachDatabase(context, info, options);
	if (!attached) {
		throw InternalException("The main database is attached already");
	}
	attached->SetInitialDatabase();
	attached->Initialize(&context);
	db_manager->FinalizeAttach(context, info, std::move(attached));
	context.transaction.Commit();
}

void DatabaseInstance::LoadExtensionSettings() {
	// Loading an extension moves its options out of the unrecognised ones, so the loop works on
	// a copy.
	auto unrecognized_options = config.options.unrecognized_options;
	if (config.options.autoload_known_extensions && !unrecognized_options.empty()) {
		Connection connection(*this);
		auto &context = *connection.context;
		context.transaction.BeginTransaction();
		for (auto &option : unrecognized_options) {
			auto &name = option.first;
			auto extension_name = ExtensionHelper::FindExtensionInEntries(StringUtil::Lower(name), EXTENSION_SETTINGS);
			if (extension_name.empty()) {
				continue;
			}
			if (!ExtensionHelper::TryAutoLoadExtension(*this, extension_name)) {
				throw InvalidInputException("To set the %s setting, the %s extension needs to be loaded. But it "
				                            "could not be autoloaded.",
				                            name, extension_name);
			}
			auto entry = config.extension_parameters.find(name);
			if (entry == config.extension_parameters.end()) {
				throw InternalException("Extension %s did not provide the '%s' config setting", extension_name, name);
			}
			// Applying the value of a registered option comes with the SET road.
			throw NotImplementedException("Setting the option '%s' of extension %s is not implemented yet", name,
			                              extension_name);
		}
		context.transaction.Commit();
	}
	if (!config.options.unrecognized_options.empty()) {
		vector<std::string> names;
		for (auto &option : config.options.unrecognized_options) {
			names.push_back(option.first);
		}
		throw InvalidInputException("The following options were not recognized: " + StringUtil::Join(names, ", "));
	}
}

shared_ptr<AttachedDatabase> DatabaseInstance::CreateAttachedDatabase(ClientContext &context, AttachInfo &info,
                                                                      AttachOptions &options) {
	auto &catalog = Catalog::GetSystemCatalog(*this);
	shared_ptr<AttachedDatabase> attached_database;
	if (!options.db_type.empty()) {
		auto extension_name = ExtensionHelper::ApplyExtensionAlias(options.db_type);
		auto entry = config.storage_extensions.find(extension_name);
		if (entry == config.storage_extensions.end()) {
			throw BinderException("Unrecognized storage type \"%s\"", options.db_type);
		}
		auto &storage_extension = *entry->second;
		if (storage_extension.attach && storage_extension.create_transaction_manager) {
			attached_database =
			    make_shared_ptr<AttachedDatabase>(*this, catalog, storage_extension, context, info.name, info, options);
		} else {
			attached_database = make_shared_ptr<AttachedDatabase>(*this, catalog, info.name, info.path, options);
		}
	} else {
		attached_database = make_shared_ptr<AttachedDatabase>(*this, catalog, info.name, info.path, options);
	}
	return attached_database;
}

} // namespace vellum
