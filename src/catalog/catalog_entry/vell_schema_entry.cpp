#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/collate_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/copy_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/pragma_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_index_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/parser/parsed_data/create_copy_function_info.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/parser/parsed_data/create_pragma_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/vell_transaction.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

// The default generators of the views, table functions, functions and types
// sets join these sets with the default entries; until then the sets start
// empty.

VellSchemaEntry::VellSchemaEntry(Catalog &catalog, CreateSchemaInfo &info)
    : SchemaCatalogEntry(catalog, info), tables(catalog), indexes(catalog), table_functions(catalog),
      copy_functions(catalog), pragma_functions(catalog), functions(catalog), sequences(catalog), collations(catalog),
      types(catalog) {}

VellSchemaEntry::~VellSchemaEntry() = default;

unique_ptr<CatalogEntry> VellSchemaEntry::Copy(ClientContext &context) const {
	auto info = GetInfo();
	auto &schema_info = info->Cast<CreateSchemaInfo>();
	auto result = make_uniq<VellSchemaEntry>(catalog, schema_info);
	return std::move(result);
}

void VellSchemaEntry::Verify(Catalog &catalog_p) {
	SchemaCatalogEntry::Verify(catalog_p);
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
	if (!entry) {
		throw InternalException("VellSchemaEntry::AddEntry called without an entry");
	}
	auto dependencies = entry->Cast<StandardEntry>().dependencies;
	return AddEntryInternal(transaction, std::move(entry), on_conflict, std::move(dependencies));
}

optional_ptr<CatalogEntry> VellSchemaEntry::AddEntryInternal(CatalogTransaction transaction,
                                                             unique_ptr<CatalogEntry> entry,
                                                             OnCreateConflict on_conflict,
                                                             LogicalDependencyList dependencies) {
	if (!entry) {
		throw InternalException("VellSchemaEntry::AddEntryInternal called without an entry");
	}
	auto entry_name = entry->name;
	auto entry_type = entry->type;

	// Every catalog write must belong to the database the client's transaction
	// writes to; the temporary and the system database are exempt.
	if (transaction.HasContext()) {
		auto &attached = catalog.GetAttached();
		if (!attached.IsTemporary() && !attached.IsSystem()) {
			auto &meta_transaction = MetaTransaction::Get(transaction.GetContext());
			auto modified = meta_transaction.ModifiedDatabase();
			if (!modified || modified.get() != &attached) {
				throw InternalException(
				    "VellSchemaEntry::AddEntryInternal called but this database is not marked as modified");
			}
		}
	}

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
			OnDropEntry(transaction, *existing);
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

void VellSchemaEntry::OnDropEntry(CatalogTransaction transaction, CatalogEntry &entry) {
	if (!transaction.transaction || entry.type != CatalogType::TABLE_ENTRY) {
		return;
	}
	if (!transaction.transaction->IsVellTransaction()) {
		return;
	}
	auto &table = entry.Cast<TableCatalogEntry>();
	auto &local_storage = LocalStorage::Get(transaction.transaction->Cast<VellTransaction>());
	local_storage.DropTable(table.GetStorage());
}

void VellSchemaEntry::FindForeignKeyInformation(TableCatalogEntry &table, AlterForeignKeyType alter_fk_type,
                                                vector<unique_ptr<AlterForeignKeyInfo>> &result) {
	for (auto &constraint : table.GetConstraints()) {
		if (constraint->type != ConstraintType::FOREIGN_KEY) {
			continue;
		}
		auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
		switch (foreign_key.info.fk_type) {
		case ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE: {
			AlterEntryData target(table.ParentCatalog().GetName(), foreign_key.info.schema, foreign_key.info.table,
			                      OnEntryNotFound::THROW_EXCEPTION);
			result.push_back(make_uniq<AlterForeignKeyInfo>(std::move(target), table.name, foreign_key.pk_columns,
			                                                foreign_key.fk_columns, foreign_key.info.pk_keys,
			                                                foreign_key.info.fk_keys, alter_fk_type));
			break;
		}
		case ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE:
			if (alter_fk_type == AlterForeignKeyType::AFT_DELETE) {
				throw CatalogException(
				    "Could not drop the table because this table is main key table of the table \"%s\"",
				    foreign_key.info.table);
			}
			break;
		default:
			break;
		}
	}
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateTable(CatalogTransaction transaction, BoundCreateTableInfo &info) {
	auto table = make_uniq<VellTableEntry>(catalog, *this, info);

	// The tables this one references record the reference first.
	vector<unique_ptr<AlterForeignKeyInfo>> foreign_keys;
	FindForeignKeyInformation(*table, AlterForeignKeyType::AFT_ADD, foreign_keys);
	auto &table_set = GetCatalogSet(CatalogType::TABLE_ENTRY);
	for (auto &foreign_key : foreign_keys) {
		Alter(transaction, *foreign_key);
		auto referenced = table_set.GetEntry(transaction, foreign_key->name);
		if (!referenced) {
			throw InternalException("Table \"%s\" referenced by a foreign key disappeared", foreign_key->name);
		}
		info.dependencies.AddDependency(*referenced);
	}
	for (auto &dependency : info.dependencies.Set()) {
		table->dependencies.AddDependency(dependency);
	}
	auto on_conflict = info.Base().on_conflict;
	return AddEntryInternal(transaction, std::move(table), on_conflict, info.dependencies);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateFunction(CatalogTransaction transaction, CreateFunctionInfo &info) {
	if (info.on_conflict == OnCreateConflict::ALTER_ON_CONFLICT) {
		auto existing = GetCatalogSet(info.type).GetEntry(transaction, info.name);
		if (existing) {
			auto alter_info = info.GetAlterInfo();
			Alter(transaction, *alter_info);
			return nullptr;
		}
	}
	unique_ptr<StandardEntry> function;
	switch (info.type) {
	case CatalogType::SCALAR_FUNCTION_ENTRY:
		function = make_uniq<ScalarFunctionCatalogEntry>(catalog, *this, info.Cast<CreateScalarFunctionInfo>());
		break;
	case CatalogType::TABLE_FUNCTION_ENTRY:
		function = make_uniq<TableFunctionCatalogEntry>(catalog, *this, info.Cast<CreateTableFunctionInfo>());
		break;
	case CatalogType::MACRO_ENTRY:
		function = make_uniq<ScalarMacroCatalogEntry>(catalog, *this, info.Cast<CreateMacroInfo>());
		break;
	case CatalogType::TABLE_MACRO_ENTRY:
		function = make_uniq<TableMacroCatalogEntry>(catalog, *this, info.Cast<CreateMacroInfo>());
		break;
	case CatalogType::AGGREGATE_FUNCTION_ENTRY:
		function = make_uniq<AggregateFunctionCatalogEntry>(catalog, *this, info.Cast<CreateAggregateFunctionInfo>());
		break;
	default:
		throw InternalException("Unknown function type \"%s\"", CatalogTypeToString(info.type));
	}
	function->internal = info.internal;
	return AddEntry(transaction, std::move(function), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateIndex(CatalogTransaction transaction, CreateIndexInfo &info,
                                                        TableCatalogEntry &table) {
	info.dependencies.AddDependency(table);
	// IF NOT EXISTS does not look at the table's index names: the catalog set
	// decides whether the name is taken.
	if (info.on_conflict != OnCreateConflict::IGNORE_ON_CONFLICT && !table.GetStorage().IndexNameIsUnique(info.name)) {
		throw CatalogException("An index with the name " + info.name + " already exists!");
	}
	auto index = make_uniq<VellIndexEntry>(catalog, *this, info, table);
	auto dependencies = index->dependencies;
	return AddEntryInternal(transaction, std::move(index), info.on_conflict, std::move(dependencies));
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateView(CatalogTransaction transaction, CreateViewInfo &info) {
	auto view = make_uniq<ViewCatalogEntry>(catalog, *this, info);
	return AddEntry(transaction, std::move(view), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateSequence(CatalogTransaction transaction, CreateSequenceInfo &info) {
	auto sequence = make_uniq<SequenceCatalogEntry>(catalog, *this, info);
	return AddEntry(transaction, std::move(sequence), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateType(CatalogTransaction transaction, CreateTypeInfo &info) {
	auto type_entry = make_uniq<TypeCatalogEntry>(catalog, *this, info);
	return AddEntry(transaction, std::move(type_entry), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateTableFunction(CatalogTransaction transaction,
                                                                CreateTableFunctionInfo &info) {
	auto function = make_uniq<TableFunctionCatalogEntry>(catalog, *this, info);
	function->internal = info.internal;
	return AddEntry(transaction, std::move(function), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateCopyFunction(CatalogTransaction transaction,
                                                               CreateCopyFunctionInfo &info) {
	auto function = make_uniq<CopyFunctionCatalogEntry>(catalog, *this, info);
	function->internal = info.internal;
	return AddEntry(transaction, std::move(function), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreatePragmaFunction(CatalogTransaction transaction,
                                                                 CreatePragmaFunctionInfo &info) {
	auto function = make_uniq<PragmaFunctionCatalogEntry>(catalog, *this, info);
	function->internal = info.internal;
	return AddEntry(transaction, std::move(function), info.on_conflict);
}

optional_ptr<CatalogEntry> VellSchemaEntry::CreateCollation(CatalogTransaction transaction, CreateCollationInfo &info) {
	auto collation = make_uniq<CollateCatalogEntry>(catalog, *this, info);
	collation->internal = info.internal;
	return AddEntry(transaction, std::move(collation), info.on_conflict);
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
	// A table that other tables reference cannot go, whatever CASCADE says;
	// this is checked before anything is dropped.
	vector<unique_ptr<AlterForeignKeyInfo>> foreign_keys;
	if (existing->type == CatalogType::TABLE_ENTRY) {
		FindForeignKeyInformation(existing->Cast<TableCatalogEntry>(), AlterForeignKeyType::AFT_DELETE, foreign_keys);
	}
	OnDropEntry(transaction, *existing);
	if (!set.DropEntry(transaction, info.name, info.cascade, info.allow_drop_internal)) {
		throw InternalException("Could not drop element because of an internal error");
	}
	for (auto &foreign_key : foreign_keys) {
		Alter(transaction, *foreign_key);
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
