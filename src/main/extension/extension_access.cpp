// What a C-ABI extension can ask of the engine while its entry point runs.

#include "vellum/main/extension/extension_access.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/main/capi/capi_internal.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/versioning_utils.hpp"

#include <exception>

namespace vellum {

VellumExtensionLoadState::VellumExtensionLoadState(DatabaseInstance &db, ExtensionInitResult &init_result)
    : db(db), init_result(init_result) {}

VellumExtensionLoadState::~VellumExtensionLoadState() = default;

vellum_extension_info VellumExtensionLoadState::ToCStruct() {
	return reinterpret_cast<vellum_extension_info>(this);
}

VellumExtensionLoadState &VellumExtensionLoadState::Get(vellum_extension_info info) {
	return *reinterpret_cast<VellumExtensionLoadState *>(info);
}

vellum_extension_access ExtensionAccess::CreateAccessStruct() {
	return vellum_extension_access{SetError, GetDatabase, GetAPI};
}

void ExtensionAccess::SetError(vellum_extension_info info, const char *error) {
	auto &load_state = VellumExtensionLoadState::Get(info);
	load_state.has_error = true;
	try {
		if (error) {
			load_state.error_data = ErrorData(error);
		} else {
			load_state.error_data =
			    ErrorData(ExceptionType::UNKNOWN_TYPE, "Extension has indicated an error occured during "
			                                           "initialization, but did not set an error message.");
		}
	} catch (...) { // NOLINT: nothing may leave into the extension's code
		load_state.error_data = ErrorData();
	}
}

vellum_database *ExtensionAccess::GetDatabase(vellum_extension_info info) {
	auto &load_state = VellumExtensionLoadState::Get(info);
	try {
		auto record = make_uniq<DatabaseHolder>();
		record->database = make_shared_ptr<Vellum>(load_state.db);
		// The new handle replaces, and so releases, the one of an earlier call.
		load_state.database_record = std::move(record);
		load_state.database_handle = reinterpret_cast<vellum_database>(load_state.database_record.get());
		return &load_state.database_handle;
	} catch (std::exception &ex) {
		load_state.has_error = true;
		load_state.error_data = ErrorData(ex);
	} catch (...) { // NOLINT: nothing may leave into the extension's code
		load_state.has_error = true;
		load_state.error_data =
		    ErrorData(ExceptionType::UNKNOWN_TYPE, "Unknown error in GetDatabase when trying to load extension!");
	}
	return nullptr;
}

const void *ExtensionAccess::GetAPI(vellum_extension_info info, const char *version) {
	auto &load_state = VellumExtensionLoadState::Get(info);
	try {
		if (load_state.init_result.abi_type == ExtensionABIType::C_STRUCT) {
			if (!version) {
				load_state.has_error = true;
				load_state.error_data =
				    ErrorData(ExceptionType::UNKNOWN_TYPE,
				              "Unsupported C CAPI version detected during extension initialization: no version given");
				return nullptr;
			}
			if (!VersioningUtils::IsSupportedCAPIVersion(version)) {
				load_state.has_error = true;
				load_state.error_data = ErrorData(
				    ExceptionType::UNKNOWN_TYPE,
				    std::string("Unsupported C CAPI version detected during extension initialization: ") + version);
				return nullptr;
			}
		}
		load_state.api_table = load_state.db.GetExtensionAPIV1();
		return &load_state.api_table;
	} catch (std::exception &ex) {
		load_state.has_error = true;
		load_state.error_data = ErrorData(ex);
	} catch (...) { // NOLINT: nothing may leave into the extension's code
		load_state.has_error = true;
		load_state.error_data =
		    ErrorData(ExceptionType::UNKNOWN_TYPE, "Unknown error in GetAPI when trying to load extension!");
	}
	return nullptr;
}

} // namespace vellum
