#include "vellum/main/extension/extension_loader.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/copy_function.hpp"
#include "vellum/function/function_set.hpp"
#include "vellum/function/pragma_function.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_manager.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/parser/parsed_data/create_copy_function_info.hpp"
#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/parser/parsed_data/create_pragma_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"

#include <utility>

namespace vellum {

ExtensionLoader::ExtensionLoader(ExtensionActiveLoad &load)
    : db(load.db), extension_name(load.extension_name), extension_info(&load.info) {}

ExtensionLoader::ExtensionLoader(DatabaseInstance &db, const std::string &extension_name)
    : db(db), extension_name(extension_name) {}

void ExtensionLoader::SetDescription(const std::string &description) {
	extension_description = description;
}

void ExtensionLoader::FinalizeLoad() {
	if (extension_description.empty() || !extension_info) {
		return;
	}
	// Runs while the active load still holds the entry's lock.
	auto record = make_uniq<ExtensionDescription>();
	record->description = extension_description;
	extension_info->description_record = std::move(record);
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

void ExtensionLoader::RegisterFunction(ScalarFunction function) {
	ScalarFunctionSet set(function.name);
	set.AddFunction(std::move(function));
	RegisterFunction(std::move(set));
}

void ExtensionLoader::RegisterFunction(ScalarFunctionSet function) {
	CreateScalarFunctionInfo info(std::move(function));
	info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	RegisterFunction(std::move(info));
}

void ExtensionLoader::RegisterFunction(AggregateFunction function) {
	AggregateFunctionSet set(function.name);
	set.AddFunction(std::move(function));
	RegisterFunction(std::move(set));
}

void ExtensionLoader::RegisterFunction(AggregateFunctionSet function) {
	CreateAggregateFunctionInfo info(std::move(function));
	info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	RegisterFunction(std::move(info));
}

void ExtensionLoader::RegisterFunction(TableFunction function) {
	TableFunctionSet set(function.name);
	set.AddFunction(std::move(function));
	RegisterFunction(std::move(set));
}

void ExtensionLoader::RegisterFunction(TableFunctionSet function) {
	CreateTableFunctionInfo info(std::move(function));
	info.on_conflict = OnCreateConflict::ALTER_ON_CONFLICT;
	RegisterFunction(std::move(info));
}

void ExtensionLoader::RegisterFunction(PragmaFunction function) {
	PragmaFunctionSet set(function.name);
	set.AddFunction(std::move(function));
	RegisterFunction(std::move(set));
}

void ExtensionLoader::RegisterFunction(PragmaFunctionSet function) {
	auto name = function.name;
	CreatePragmaFunctionInfo info(std::move(name), std::move(function));
	info.internal = true;
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreatePragmaFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterFunction(CopyFunction function) {
	CreateCopyFunctionInfo info(std::move(function));
	info.internal = true;
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateCopyFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterFunction(CreateScalarFunctionInfo info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterFunction(CreateAggregateFunctionInfo info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterFunction(CreateTableFunctionInfo info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterFunction(CreateMacroInfo &info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateFunction(CatalogTransaction::GetSystemTransaction(db), info);
}

// ---------------------------------------------------------------------------
// Collations, types and casts
// ---------------------------------------------------------------------------

void ExtensionLoader::RegisterCollation(CreateCollationInfo &info) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	auto transaction = CatalogTransaction::GetSystemTransaction(db);
	info.on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	catalog.CreateCollation(transaction, info);

	// The function that applies the collation goes in under its own name, which need not be
	// the collation's.
	CreateScalarFunctionInfo function_info(info.function);
	function_info.on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	catalog.CreateFunction(transaction, function_info);
}

void ExtensionLoader::RegisterType(std::string type_name, LogicalType type,
                                   bind_logical_type_function_t bind_function) {
	CreateTypeInfo info(std::move(type_name), std::move(type), bind_function);
	info.temporary = true;
	info.internal = true;
	auto &catalog = Catalog::GetSystemCatalog(db);
	catalog.CreateType(CatalogTransaction::GetSystemTransaction(db), info);
}

void ExtensionLoader::RegisterCastFunction(const LogicalType &source, const LogicalType &target,
                                           bind_cast_function_t function, int64_t implicit_cast_cost) {
	auto &casts = DBConfig::GetConfig(db).GetCastFunctions();
	casts.RegisterCastFunction(source, target, function, implicit_cast_cost);
}

void ExtensionLoader::RegisterCastFunction(const LogicalType &source, const LogicalType &target, BoundCastInfo function,
                                           int64_t implicit_cast_cost) {
	auto &casts = DBConfig::GetConfig(db).GetCastFunctions();
	casts.RegisterCastFunction(source, target, std::move(function), implicit_cast_cost);
}

// ---------------------------------------------------------------------------
// Lookups and overloads
// ---------------------------------------------------------------------------

namespace {

//! The entry of that name in the name space of the type in schema "main", only when it is of
//! that type: names spaces are shared (a macro may hold a function's name).
optional_ptr<CatalogEntry> TryGetMainEntry(DatabaseInstance &db, CatalogType type, const std::string &name) {
	auto &catalog = Catalog::GetSystemCatalog(db);
	auto transaction = CatalogTransaction::GetSystemTransaction(db);
	auto &schema = catalog.GetSchema(transaction, "main");
	auto entry = schema.GetEntry(transaction, type, name);
	if (!entry || entry->type != type) {
		return nullptr;
	}
	return entry;
}

} // namespace

optional_ptr<ScalarFunctionCatalogEntry> ExtensionLoader::TryGetFunction(const std::string &name) {
	auto entry = TryGetMainEntry(db, CatalogType::SCALAR_FUNCTION_ENTRY, name);
	if (!entry) {
		return nullptr;
	}
	return &entry->Cast<ScalarFunctionCatalogEntry>();
}

ScalarFunctionCatalogEntry &ExtensionLoader::GetFunction(const std::string &name) {
	auto entry = TryGetFunction(name);
	if (!entry) {
		throw InvalidInputException("Function with name \"%s\" not found in ExtensionLoader::GetFunction", name);
	}
	return *entry;
}

optional_ptr<TableFunctionCatalogEntry> ExtensionLoader::TryGetTableFunction(const std::string &name) {
	auto entry = TryGetMainEntry(db, CatalogType::TABLE_FUNCTION_ENTRY, name);
	if (!entry) {
		return nullptr;
	}
	return &entry->Cast<TableFunctionCatalogEntry>();
}

TableFunctionCatalogEntry &ExtensionLoader::GetTableFunction(const std::string &name) {
	auto entry = TryGetTableFunction(name);
	if (!entry) {
		throw InvalidInputException("Function with name \"%s\" not found in ExtensionLoader::GetTableFunction", name);
	}
	return *entry;
}

void ExtensionLoader::AddFunctionOverload(ScalarFunction function) {
	auto &entry = GetFunction(function.name);
	entry.functions.AddFunction(std::move(function));
}

void ExtensionLoader::AddFunctionOverload(ScalarFunctionSet function) {
	auto &entry = GetFunction(function.name);
	for (auto &overload : function.functions) {
		overload.name = function.name;
		entry.functions.AddFunction(overload);
	}
}

void ExtensionLoader::AddFunctionOverload(TableFunctionSet function) {
	auto &entry = GetTableFunction(function.name);
	for (auto &overload : function.functions) {
		overload.name = function.name;
		entry.functions.AddFunction(overload);
	}
}

} // namespace vellum
