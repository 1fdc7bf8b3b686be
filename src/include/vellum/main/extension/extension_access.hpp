#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/database.hpp"
#include "vellum_extension.h"

namespace vellum {

struct DatabaseHolder;
struct ExtensionInitResult;

//! The state of one call of a C-ABI entry point, made on the loader's stack just before the
//! call and destroyed after the loader checked the outcome; only the loading thread touches it.
//! The extension sees it as its vellum_extension_info.
struct VellumExtensionLoadState {
	VellumExtensionLoadState(DatabaseInstance &db, ExtensionInitResult &init_result);
	~VellumExtensionLoadState();

	DatabaseInstance &db;
	ExtensionInitResult &init_result;
	//! The database handle of the last get_database call, and the handle value handed out.
	unique_ptr<DatabaseHolder> database_record;
	vellum_database database_handle = nullptr;
	//! The copy of the C API table that get_api hands out.
	ExtensionAPIV1 api_table;
	bool has_error = false;
	ErrorData error_data;

	vellum_extension_info ToCStruct();
	static VellumExtensionLoadState &Get(vellum_extension_info info);
};

//! The three operations of the access record. None throws into the extension: a failure is
//! recorded in the load state and signalled by a null result.
struct ExtensionAccess {
	static vellum_extension_access CreateAccessStruct();

	static void SetError(vellum_extension_info info, const char *error);
	static vellum_database *GetDatabase(vellum_extension_info info);
	static const void *GetAPI(vellum_extension_info info, const char *version);
};

} // namespace vellum
