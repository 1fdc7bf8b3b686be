#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"

namespace vellum {

// The entry kinds (tables, views, functions, ...) and their default
// generators join this schema with their own classes; until then their
// create operations are refused.

namespace {

[[noreturn]] void ThrowUnsupportedCreate(const char *kind) {
	throw NotImplementedException("Creating a %s is not supported yet", kind);
}

} // namespace

VellSchemaEntry::VellSchemaEntry(Catalog &catalog, CreateSchemaInfo &info)
    : SchemaCatalogEntry(catalog, info), tables(catalog), indexes(catalog), table_functions(catalog),
      copy_functions(catalog), pragma_functions(catalog), functions(catalog), sequences(catalog),
      collations(catalog), types(catalog) {
}

VellSchemaEntry::~VellSchemaEntry() = default;

unique_ptr<CatalogEntry> VellSchemaEntry::Copy(ClientContext &context) const {
	auto info = GetInfo();
	auto &schema_info = info->Cast<CreateSchemaInfo>();
	auto result = make_uniq<VellSchemaEntry>(catalog, schema_info);
	return std::move(result);
}

void VellSchemaEntry::Verify(Catalog &catalog_p) {
	InCatalogEntry::Verify(catalog_p);
	tables.Verify(catalog_p);
	indexes.Verify(catalog_p);
	table_functions.Verify(catalog_p);
	copy_functions.Verify(catalog_p);
	pragma_functions.Verify(catalog_p);
	functions.Verify(catalog_p);
	sequences.Verify(catalog_p);
	collations.Verify(catalog_p);
	types.Verify(catalog_p);
}

CatalogSet &VellSchemaEntry::GetCatalogSet(CatalogType type) {
	switch (type) {
	case CatalogType::VIEW_ENTRY:
	case CatalogType::TABLE_ENTRY:
		return tables;
	case CatalogType::INDEX_ENTRY:
		return indexes;
	case CatalogType::TABLE_FUNCTION_ENTRY:
	case CatalogType::TABLE_MACRO_ENTRY:
		return table_functions;
	case CatalogType::COPY_FUNCTION_ENTRY:
		return copy_functions;
	case CatalogType::PRAGMA_FUNCTION_ENTRY:
		return pragma_functions;
	case CatalogType::AGGREGATE_FUNCTION_ENTRY:
	case CatalogType::SCALAR_FUNCTION_ENTRY:
	case CatalogType::MACRO_ENTRY:
		return functions;
	case CatalogType::SEQUENCE_ENTRY:
		return sequences;
	case CatalogType::COLLATION_ENTRY:
		return collations;
	case CatalogType::TYPE_ENTRY:
		return types;
	default:
		throw InternalException("Unsupported catalog type in schema");
	}
}

void VellSchemaEntry::Scan(ClientContext &context, CatalogType type,
                           const std::function<void(CatalogEntry &)> &callback) {
	GetCatalogSet(type).Scan(GetCatalogTransaction(context), callback);
}

void VellSchemaEntry::Scan(CatalogType type, const std::function<void(CatalogEntry &)> &callback) {
	GetCatalogSet(type).Scan(callback);
}

optional_ptr<CatalogEntry> VellSchemaEntry::AddEntry(CatalogTransaction transaction, unique_ptr<CatalogEntry> entry,
                                                     OnCreateConflict on_conflict) {
	return AddEntryInternal(transaction, std::move(entry), on_conflict, LogicalDependencyList());
}

optional_ptr<CatalogEntry> VellSchemaEntry::AddEntryInternal(CatalogTransaction transaction,
                                                             unique_ptr<CatalogEntry> entry,
                                                             OnCreateConflict on_conflict,
                                                             LogicalDependencyList dependencies) {
	auto entry_name = entry->name;
	auto entry_type = entry->type;
	auto &set = GetCatalogSet(entry_type);
	dependencies.AddDependency(*this);
	if (on_conflict == OnCreateConflict::IGNORE_ON_CONFLICT) {
		if (set.GetEntry(transaction, entry_name)) {
			return nullptr;
		}
	} else if (on_conflict == OnCreateConflict::REPLACE_ON_CONFLICT) {
		auto existing = set.GetEntry(transaction, entry_name);
		if (existing) {
			if (dependencies.Contains(*existing)) {
				throw CatalogException("CREATE OR REPLACE is not allowed to depend on itself");
			}
			if (existing->type != entry_type) {
				throw CatalogException("Existing object %s is of type %s, trying to replace with type %s", entry_name,
				                       CatalogTypeToString(existing->type), CatalogTypeToString(entry_type));
			}
			(void)set.DropEntry(transaction, entry_name, false, entry->internal);
		}
	}
	auto result = entry.get();
	if (!set.CreateEntry(transaction, entry_name, std::move(entry), dependencies)) {
		if (on_conflict == OnCreateConflict::ERROR_ON_CONFLICT) {
			throw CatalogException::EntryAlreadyExists(entry_type, entry_name);
		}
		return nullptr;
	}
	return result;
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateIndex(CatalogTransaction transaction, CreateIndexInfo &info,
                                                        TableCatalogEntry &table) {
	ThrowUnsupportedCreate("index");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateFunction(CatalogTransaction transaction, CreateFunctionInfo &info) {
	ThrowUnsupportedCreate("function");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateTable(CatalogTransaction transaction, BoundCreateTableInfo &info) {
	ThrowUnsupportedCreate("table");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateView(CatalogTransaction transaction, CreateViewInfo &info) {
	ThrowUnsupportedCreate("view");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateSequence(CatalogTransaction transaction, CreateSequenceInfo &info) {
	ThrowUnsupportedCreate("sequence");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateTableFunction(CatalogTransaction transaction,
                                                                CreateTableFunctionInfo &info) {
	ThrowUnsupportedCreate("table function");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateCopyFunction(CatalogTransaction transaction,
                                                               CreateCopyFunctionInfo &info) {
	ThrowUnsupportedCreate("copy function");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreatePragmaFunction(CatalogTransaction transaction,
                                                                 CreatePragmaFunctionInfo &info) {
	ThrowUnsupportedCreate("pragma function");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateCollation(CatalogTransaction transaction,
                                                            CreateCollationInfo &info) {
	ThrowUnsupportedCreate("collation");
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateType(CatalogTransaction transaction, CreateTypeInfo &info) {
	ThrowUnsupportedCreate("type");
}

optional_ptr<CatalogEntry> VellSchemaEntry::LookupEntry(CatalogTransaction transaction,
                                                        const EntryLookupInfo &lookup_info) {
	return GetCatalogSet(lookup_info.GetCatalogType()).GetEntry(transaction, lookup_info.GetEntryName());
}

CatalogSetLookupResult VellSchemaEntry::LookupEntryDetailed(CatalogTransaction transaction,
                                                            const EntryLookupInfo &lookup_info) {
	return GetCatalogSet(lookup_info.GetCatalogType()).GetEntryDetailed(transaction, lookup_info.GetEntryName());
}

SimilarCatalogEntry VellSchemaEntry::GetSimilarEntry(CatalogTransaction transaction,
                                                     const EntryLookupInfo &lookup_info) {
	return GetCatalogSet(lookup_info.GetCatalogType()).SimilarEntry(transaction, lookup_info.GetEntryName());
}

void VellSchemaEntry::DropEntry(ClientContext &context, DropInfo &info) {
	auto &set = GetCatalogSet(info.type);
	auto transaction = GetCatalogTransaction(context);
	auto existing = set.GetEntry(transaction, info.name);
	if (!existing) {
		throw InternalException("Failed to drop entry \"%s\" - entry could not be found", info.name);
	}
	if (existing->type != info.type) {
		throw CatalogException("Existing object %s is of type %s, trying to drop type %s", info.name,
		                       CatalogTypeToString(existing->type), CatalogTypeToString(info.type));
	}
	if (!set.DropEntry(transaction, info.name, info.cascade, info.allow_drop_internal)) {
		throw InternalException("Could not drop element because of an internal error");
	}
}

void VellSchemaEntry::Alter(CatalogTransaction transaction, AlterInfo &info) {
	auto type = info.GetCatalogType();
	auto &set = GetCatalogSet(type);
	if (info.type == AlterType::CHANGE_OWNERSHIP) {
		if (!set.AlterOwnership(transaction, info.Cast<ChangeOwnershipInfo>())) {
			throw CatalogException("Couldn't change ownership!");
		}
		return;
	}
	if (!set.AlterEntry(transaction, info.name, info)) {
		throw CatalogException::MissingEntry(type, info.name, std::string());
	}
}

} // namespace vellum
