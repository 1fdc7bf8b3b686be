#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/capi/capi_internal.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/configuration_option.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_entries.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>

using namespace vellum;

namespace {

//! What a vellum_instance_cache handle points to.
struct DBInstanceCacheWrapper {};

constexpr idx_t EXTENSION_SETTING_COUNT = sizeof(EXTENSION_SETTINGS) / sizeof(EXTENSION_SETTINGS[0]);

void StoreError(char **out_error, const char *text) {
	if (out_error) {
		*out_error = strdup(text);
	}
}

vellum_state OpenInternal(const char *path, vellum_database *out_database, vellum_config config, char **out_error) {
	if (!out_database) {
		StoreError(out_error, "out_database cannot be nullptr");
		return VellumError;
	}
	auto holder = new DatabaseHolder();
	try {
		DBConfig default_config;
		default_config.SetOptionByName("vellum_api", Value("capi"));
		DBConfig *chosen = config ? reinterpret_cast<DBConfig *>(config) : &default_config;
		holder->database = make_shared_ptr<Vellum>(path, chosen);
	} catch (std::exception &ex) {
		if (out_error) {
			ErrorData error(ex);
			*out_error = strdup(error.Message().c_str());
		}
		delete holder;
		return VellumError;
	} catch (...) { // LCOV_EXCL_START
		StoreError(out_error, "Unknown error");
		delete holder;
		return VellumError;
	} // LCOV_EXCL_STOP
	*out_database = reinterpret_cast<vellum_database>(holder);
	return VellumSuccess;
}

} // namespace

extern "C" {

vellum_state vellum_open_ext(const char *path, vellum_database *out_database, vellum_config config, char **out_error) {
	return OpenInternal(path, out_database, config, out_error);
}

vellum_state vellum_open(const char *path, vellum_database *out_database) {
	return vellum_open_ext(path, out_database, nullptr, nullptr);
}

vellum_instance_cache vellum_create_instance_cache(void) {
	// The engine has no instance cache yet: the handle exists so that callers can manage it,
	// and every cached open fails with a clear message instead of pretending to share a
	// database.
	return reinterpret_cast<vellum_instance_cache>(new DBInstanceCacheWrapper());
}

vellum_state vellum_get_or_create_from_cache(vellum_instance_cache instance_cache, const char *path,
                                             vellum_database *out_database, vellum_config config,
                                             char **out_error) {
	(void)path;
	(void)out_database;
	(void)config;
	if (!instance_cache) {
		StoreError(out_error, "instance cache cannot be nullptr");
		return VellumError;
	}
	StoreError(out_error, "Not implemented Error: database instance caches are not implemented");
	return VellumError;
}

void vellum_destroy_instance_cache(vellum_instance_cache *instance_cache) {
	if (instance_cache && *instance_cache) {
		delete reinterpret_cast<DBInstanceCacheWrapper *>(*instance_cache);
		*instance_cache = nullptr;
	}
}

void vellum_close(vellum_database *database) {
	if (database && *database) {
		delete reinterpret_cast<DatabaseHolder *>(*database);
		*database = nullptr;
	}
}

vellum_state vellum_create_config(vellum_config *out_config) {
	if (!out_config) {
		return VellumError;
	}
	*out_config = nullptr;
	DBConfig *config;
	try {
		config = new DBConfig();
	} catch (...) {
		return VellumError;
	}
	*out_config = reinterpret_cast<vellum_config>(config);
	try {
		config->SetOptionByName("vellum_api", Value("capi"));
	} catch (...) {
		return VellumError;
	}
	return VellumSuccess;
}

size_t vellum_config_count(void) {
	return DBConfig::GetOptionCount() + DBConfig::GetAliasCount() + EXTENSION_SETTING_COUNT;
}

vellum_state vellum_get_config_flag(size_t index, const char **out_name, const char **out_description) {
	const char *name;
	const char *description;
	auto option_count = DBConfig::GetOptionCount();
	auto alias_count = DBConfig::GetAliasCount();
	if (index < option_count) {
		auto option = DBConfig::GetOptionByIndex(index);
		if (!option) {
			return VellumError;
		}
		name = option->name;
		description = option->description;
	} else if (index < option_count + alias_count) {
		auto alias = DBConfig::GetAliasByIndex(index - option_count);
		if (!alias) {
			return VellumError;
		}
		auto option = DBConfig::GetOptionByIndex(alias->option_index);
		name = alias->alias;
		description = option ? option->description : "";
	} else if (index < option_count + alias_count + EXTENSION_SETTING_COUNT) {
		auto &entry = EXTENSION_SETTINGS[index - option_count - alias_count];
		name = entry.name;
		description = entry.extension;
	} else {
		return VellumError;
	}
	if (out_name) {
		*out_name = name;
	}
	if (out_description) {
		*out_description = description;
	}
	return VellumSuccess;
}

vellum_state vellum_set_config(vellum_config config, const char *name, const char *option) {
	if (!config || !name || !option) {
		return VellumError;
	}
	try {
		reinterpret_cast<DBConfig *>(config)->SetOptionByName(name, Value(option));
	} catch (...) {
		return VellumError;
	}
	return VellumSuccess;
}

void vellum_destroy_config(vellum_config *config) {
	if (config && *config) {
		delete reinterpret_cast<DBConfig *>(*config);
		*config = nullptr;
	}
}

vellum_state vellum_connect(vellum_database database, vellum_connection *out_connection) {
	if (!database || !out_connection) {
		return VellumError;
	}
	try {
		auto holder = reinterpret_cast<DatabaseHolder *>(database);
		auto connection = new Connection(*holder->database);
		*out_connection = reinterpret_cast<vellum_connection>(connection);
	} catch (...) {
		return VellumError;
	}
	return VellumSuccess;
}

void vellum_disconnect(vellum_connection *connection) {
	if (connection && *connection) {
		delete reinterpret_cast<Connection *>(*connection);
		*connection = nullptr;
	}
}

void vellum_interrupt(vellum_connection connection) {
	if (!connection) {
		return;
	}
	reinterpret_cast<Connection *>(connection)->Interrupt();
}

vellum_query_progress_info vellum_query_progress(vellum_connection connection) {
	vellum_query_progress_info info {-1, 0, 0};
	if (!connection) {
		return info;
	}
	try {
		auto progress = reinterpret_cast<Connection *>(connection)->context->GetQueryProgress();
		info.percentage = progress.GetPercentage();
		info.rows_processed = progress.GetRowsProcesseed();
		info.total_rows_to_process = progress.GetTotalRowsToProcess();
	} catch (...) {
	}
	return info;
}

void vellum_connection_get_client_context(vellum_connection connection, vellum_client_context *out_context) {
	if (!connection || !out_context) {
		return;
	}
	try {
		auto holder = new ClientContextHolder {*reinterpret_cast<Connection *>(connection)->context};
		*out_context = reinterpret_cast<vellum_client_context>(holder);
	} catch (...) {
		*out_context = nullptr;
	}
}

idx_t vellum_client_context_get_connection_id(vellum_client_context context) {
	if (!context) {
		return 0;
	}
	return reinterpret_cast<ClientContextHolder *>(context)->context.GetConnectionId();
}

void vellum_destroy_client_context(vellum_client_context *context) {
	if (context && *context) {
		delete reinterpret_cast<ClientContextHolder *>(*context);
		*context = nullptr;
	}
}

const char *vellum_library_version(void) {
	return "r1.4.3";
}

void *vellum_malloc(size_t size) {
	return malloc(size);
}

void vellum_free(void *ptr) {
	free(ptr);
}

} // extern "C"
