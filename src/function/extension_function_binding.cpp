// The bind callback of stub overloads: a call of a function whose extension is not loaded
// loads the extension and continues with the real overload.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_helper.hpp"

namespace vellum {

unique_ptr<FunctionData> BindExtensionFunction(ClientContext &context, ScalarFunction &bound_function,
                                               vector<unique_ptr<Expression>> &arguments) {
	// copied: replacing the stub below releases its information
	auto extension_name = bound_function.function_info->Cast<ExtensionFunctionInfo>().extension;
	auto function_name = bound_function.name;
	if (!ExtensionHelper::CanAutoloadExtension(extension_name)) {
		throw BinderException("Trying to call function \"%s\" which is present in extension \"%s\" - but the "
		                      "extension is not loaded and could not be auto-loaded",
		                      function_name, extension_name);
	}
	ExtensionHelper::AutoLoadExtension(DatabaseInstance::GetDatabase(context), extension_name);

	// the extension replaced the stubs of its functions in the system catalog
	auto &catalog = Catalog::GetSystemCatalog(context);
	auto entry =
	    catalog.GetEntry<ScalarFunctionCatalogEntry>(context, "main", function_name, OnEntryNotFound::THROW_EXCEPTION);
	bound_function = entry->functions.GetFunctionByArguments(context, bound_function.arguments);
	if (!bound_function.bind) {
		return nullptr;
	}
	return bound_function.bind(context, bound_function, arguments);
}

} // namespace vellum
