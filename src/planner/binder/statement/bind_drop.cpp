// DROP of every kind: which entry the statement names, whether it may be
// dropped, and the plan that drops it when it runs.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/parser/statement/drop_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_simple.hpp"

namespace vellum {

namespace {

//! DROP MACRO also drops a table macro of that name; absent both, the scalar
//! macro's lookup reports the missing entry (or nothing under IF EXISTS).
optional_ptr<CatalogEntry> LookupMacro(ClientContext &context, DropInfo &info) {
	auto entry = Catalog::GetEntry(context, info.catalog, info.schema,
	                               EntryLookupInfo(CatalogType::MACRO_ENTRY, info.name), OnEntryNotFound::RETURN_NULL);
	if (entry) {
		return entry;
	}
	entry = Catalog::GetEntry(context, info.catalog, info.schema,
	                          EntryLookupInfo(CatalogType::TABLE_MACRO_ENTRY, info.name), OnEntryNotFound::RETURN_NULL);
	if (entry) {
		info.type = CatalogType::TABLE_MACRO_ENTRY;
		return entry;
	}
	return Catalog::GetEntry(context, info.catalog, info.schema, EntryLookupInfo(CatalogType::MACRO_ENTRY, info.name),
	                         info.if_not_found);
}

} // namespace

BoundStatement Binder::Bind(DropStatement &stmt) {
	BoundStatement result;
	auto &properties = GetStatementProperties();
	auto &info = *stmt.info;
	switch (info.type) {
	case CatalogType::PREPARED_STATEMENT:
	case CatalogType::SECRET_ENTRY:
		// these may run in a transaction that an earlier error invalidated
		properties.requires_valid_transaction = false;
		break;
	case CatalogType::SCHEMA_ENTRY: {
		// whether the schema exists is the catalog's business when the plan runs
		auto &catalog = Catalog::GetCatalog(context, info.catalog);
		properties.RegisterDBModify(catalog, context);
		break;
	}
	case CatalogType::TABLE_ENTRY:
	case CatalogType::VIEW_ENTRY:
	case CatalogType::INDEX_ENTRY:
	case CatalogType::SEQUENCE_ENTRY:
	case CatalogType::TYPE_ENTRY:
	case CatalogType::MACRO_ENTRY:
	case CatalogType::TABLE_MACRO_ENTRY: {
		BindSchemaOrCatalog(info.catalog, info.schema);
		auto catalog = Catalog::GetCatalogEntry(context, info.catalog);
		if (catalog) {
			properties.RegisterDBRead(*catalog, context);
		}
		optional_ptr<CatalogEntry> entry;
		if (info.type == CatalogType::MACRO_ENTRY) {
			entry = LookupMacro(context, info);
		} else {
			entry = Catalog::GetEntry(context, info.catalog, info.schema, EntryLookupInfo(info.type, info.name),
			                          info.if_not_found);
		}
		if (!entry) {
			break;
		}
		if (entry->internal) {
			throw CatalogException("Cannot drop internal catalog entry \"%s\"!", entry->name);
		}
		auto &entry_catalog = entry->ParentCatalog();
		info.catalog = entry_catalog.GetName();
		if (!entry->temporary) {
			properties.RegisterDBModify(entry_catalog, context);
		}
		info.schema = entry->ParentSchema().name;
		break;
	}
	default:
		throw BinderException("Unknown catalog type for drop statement: '%s'", CatalogTypeToString(info.type));
	}
	result.plan = make_uniq<LogicalSimple>(LogicalOperatorType::LOGICAL_DROP, std::move(stmt.info));
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace vellum
