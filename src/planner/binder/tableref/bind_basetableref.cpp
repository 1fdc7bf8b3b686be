// A name in FROM: a CTE of an enclosing WITH, a table or view of the catalog, whatever a
// replacement scan makes of it (typically a file), or an error.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/main/replacement_scan.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/query_error_context.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/tableref/bound_at_clause.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"
#include "vellum/planner/tableref/bound_cteref.hpp"
#include "vellum/planner/tableref/bound_emptytableref.hpp"
#include "vellum/planner/tableref/bound_subqueryref.hpp"

namespace vellum {

namespace {

struct ExtensionEntry {
	const char *name;
	const char *extension;
};

//! File name endings of the data formats whose readers are extensions of this system.
const ExtensionEntry EXTENSION_FILE_POSTFIXES[] = {
    {".parquet", "parquet"}, {".json", "json"}, {".jsonl", "json"}, {".ndjson", "json"}};

//! The same endings followed by a query string.
const ExtensionEntry EXTENSION_FILE_CONTAINS[] = {
    {".parquet?", "parquet"}, {".json?", "json"}, {".ndjson?", "json"}, {".jsonl?", "json"}};

//! The extension that reads files of the path's format; empty when none is known.
std::string FindExtensionForPath(const std::string &full_path) {
	auto lower_path = StringUtil::Lower(full_path);
	for (auto &entry : EXTENSION_FILE_POSTFIXES) {
		if (StringUtil::EndsWith(lower_path, entry.name)) {
			return entry.extension;
		}
	}
	for (auto &entry : EXTENSION_FILE_CONTAINS) {
		if (StringUtil::Contains(lower_path, entry.name)) {
			return entry.extension;
		}
	}
	return std::string();
}

bool IsFullPath(const std::string &path) {
	return StringUtil::Contains(path, ".") || StringUtil::Contains(path, "/") || StringUtil::Contains(path, "\\");
}

std::string GetFullPath(const BaseTableRef &ref) {
	auto result = ref.catalog_name;
	if (!ref.schema_name.empty()) {
		if (!result.empty()) {
			result += ".";
		}
		result += ref.schema_name;
	}
	if (!result.empty()) {
		result += ".";
	}
	return result + ref.table_name;
}

//! Records that the statement reads the catalog, with its version as this connection sees it.
void RegisterDatabaseRead(Binder &binder, Catalog &catalog) {
	auto version = catalog.GetCatalogVersion(binder.context);
	StatementProperties::CatalogIdentity identity;
	identity.catalog_oid = catalog.GetOid();
	identity.catalog_version = version.IsValid() ? version.GetIndex() : DConstants::INVALID_INDEX;
	binder.GetStatementProperties().read_databases[catalog.GetName()] = identity;
}

} // namespace

unique_ptr<BoundAtClause> Binder::BindAtClause(optional_ptr<AtClause> at_clause) {
	if (!at_clause) {
		return nullptr;
	}
	ConstantBinder constant_binder(*this, context, "AT clause");
	auto bound = constant_binder.Bind(at_clause->expr);
	auto value = ExpressionExecutor::EvaluateScalar(context, *bound);
	return make_uniq<BoundAtClause>(at_clause->unit, std::move(value));
}

vector<CatalogSearchEntry> Binder::GetSearchPath(Catalog &catalog, const std::string &schema_name) {
	vector<CatalogSearchEntry> result;
	if (!schema_name.empty()) {
		result.emplace_back(catalog.GetName(), schema_name);
	} else {
		auto default_schema = catalog.GetDefaultSchema();
		if (!default_schema.empty()) {
			result.emplace_back(catalog.GetName(), default_schema);
		}
	}
	return result;
}

unique_ptr<BoundTableRef> Binder::BindWithReplacementScan(ClientContext &context_p, BaseTableRef &ref) {
	if (!ClientConfig::GetConfig(context_p).use_replacement_scans) {
		return nullptr;
	}
	auto &config = DBConfig::GetConfig(context_p);
	for (auto &scan : config.replacement_scans) {
		ReplacementScanInput input(ref.catalog_name, ref.schema_name, ref.table_name);
		auto replacement = scan.function(context_p, input, scan.data.get());
		if (!replacement) {
			continue;
		}
		if (!ref.alias.empty()) {
			replacement->alias = ref.alias;
		} else if (replacement->alias.empty()) {
			replacement->alias = ref.table_name;
		}
		if (replacement->type != TableReferenceType::TABLE_FUNCTION &&
		    replacement->type != TableReferenceType::SUBQUERY) {
			throw InternalException("Replacement scan should return either a table function or a subquery");
		}
		replacement->column_name_alias = ref.column_name_alias;
		if (GetBindingMode() == BindingMode::EXTRACT_REPLACEMENT_SCANS) {
			AddReplacementScan(ref.table_name, replacement->Copy());
		}
		return Bind(*replacement);
	}
	return nullptr;
}

unique_ptr<BoundTableRef> Binder::Bind(BaseTableRef &ref) {
	QueryErrorContext error_context(ref.query_location);
	if (ref.schema_name.empty() || ref.schema_name == "recurring") {
		const bool is_recurring = ref.schema_name == "recurring";
		auto candidates = FindCTE(ref.table_name, ref.table_name == alias);
		bool circular_reference = false;
		for (auto &candidate_ref : candidates) {
			auto &cte = candidate_ref.get();
			auto cte_binding = bind_context.GetCTEBinding(ref.table_name);
			if (cte_binding) {
				// an already planned (recursive or materialized) CTE is read by reference
				auto index = GenerateTableIndex();
				if (is_recurring && cte.key_targets.empty()) {
					throw InvalidInputException("RECURRING can only be used with USING KEY in recursive CTE.");
				}
				auto effective_alias = ref.alias.empty() ? ref.table_name : ref.alias;
				auto names = BindContext::AliasColumnNames(effective_alias, cte_binding->names, ref.column_name_alias);
				bind_context.AddGenericBinding(index, effective_alias, names, cte_binding->types);
				auto reference_name = ref.schema_name.empty() ? ref.table_name : ref.schema_name + "." + ref.table_name;
				auto &counter = bind_context.cte_reference_map[reference_name];
				if (!counter) {
					if (is_recurring) {
						throw BinderException("There is a WITH item named \"%s\", but the recurring table cannot be "
						                      "referenced from this part of the query.",
						                      ref.table_name);
					}
					throw InternalException("Attempted to dereference shared_ptr that is NULL!");
				}
				(*counter)++;
				auto result = make_uniq<BoundCTERef>(index, cte_binding->index, cte.materialized, is_recurring);
				result->types = cte_binding->types;
				result->bound_columns = std::move(names);
				return std::move(result);
			}
			if (CTEIsAlreadyBound(cte)) {
				circular_reference = true;
				continue;
			}
			if (cte.materialized == CTEMaterialize::CTE_MATERIALIZE_ALWAYS) {
				throw BinderException(
				    "There is a WITH item named \"%s\", but it cannot be referenced from this part of the query.",
				    ref.table_name);
			}
			if (is_recurring) {
				throw BinderException("There is a WITH item named \"%s\", but the recurring table cannot be "
				                      "referenced from this part of the query.",
				                      ref.table_name);
			}
		}
		if (circular_reference) {
			auto replacement = BindWithReplacementScan(context, ref);
			if (replacement) {
				return replacement;
			}
			throw BinderException(
			    "Circular reference to CTE \"%s\", There are two possible solutions. \n1. use WITH RECURSIVE to "
			    "use recursive CTEs. \n2. If you want to use the TABLE name \"%s\" the same as the CTE name, please "
			    "explicitly add \"SCHEMA\" before table name. You can try \"main.%s\" (main is the vellum default "
			    "schema)",
			    ref.table_name, ref.table_name, ref.table_name);
		}
	}

	auto bound_at_clause = BindAtClause(ref.at_clause.get());
	optional_ptr<BoundAtClause> at_clause = bound_at_clause.get();
	if (!at_clause) {
		at_clause = entry_retriever.GetAtClause();
	}
	EntryLookupInfo table_lookup(CatalogType::TABLE_ENTRY, ref.table_name, at_clause, error_context);
	BindSchemaOrCatalog(entry_retriever, ref.catalog_name, ref.schema_name);
	auto table_or_view = entry_retriever.GetEntry(ref.catalog_name, ref.schema_name, table_lookup,
	                                              OnEntryNotFound::RETURN_NULL);

	auto mode = GetBindingMode();
	const bool extract_names = mode == BindingMode::EXTRACT_NAMES || mode == BindingMode::EXTRACT_QUALIFIED_NAMES;
	if (extract_names && (!table_or_view || table_or_view->type == CatalogType::TABLE_ENTRY)) {
		AddTableName(mode == BindingMode::EXTRACT_QUALIFIED_NAMES ? ref.ToString() : ref.table_name);
		auto index = GenerateTableIndex();
		auto effective_alias = ref.alias.empty() ? ref.table_name : ref.alias;
		bind_context.AddGenericBinding(index, effective_alias, {"__dummy_col" + std::to_string(index)},
		                               {LogicalType::INTEGER});
		return make_uniq<BoundEmptyTableRef>(index);
	}
	if (!table_or_view) {
		auto replacement = BindWithReplacementScan(context, ref);
		if (replacement) {
			return replacement;
		}
		auto full_path = GetFullPath(ref);
		auto &config = DBConfig::GetConfig(context);
		if (config.options.autoload_known_extensions) {
			auto extension_name = FindExtensionForPath(full_path);
			if (!extension_name.empty()) {
				ExtensionHelper::AutoLoadExtension(context, extension_name);
				replacement = BindWithReplacementScan(context, ref);
				if (replacement) {
					return replacement;
				}
			}
		}
		if (ClientConfig::GetConfig(context).use_replacement_scans && config.options.enable_external_access &&
		    IsFullPath(full_path)) {
			auto &fs = FileSystem::GetFileSystem(context);
			if (fs.FileExists(full_path)) {
				throw BinderException("No extension found that is capable of reading the file \"%s\"\n* If this "
				                      "file is a supported file format you can explicitly use the reader functions, "
				                      "such as read_csv, read_json or read_parquet",
				                      full_path);
			}
		}
		table_or_view = entry_retriever.GetEntry(ref.catalog_name, ref.schema_name, table_lookup,
		                                         OnEntryNotFound::THROW_EXCEPTION);
	}
	switch (table_or_view->type) {
	case CatalogType::TABLE_ENTRY:
		break;
	case CatalogType::VIEW_ENTRY:
		return BindView(ref, table_or_view->Cast<ViewCatalogEntry>(), at_clause);
	default:
		throw InternalException("Catalog entry type");
	}

	auto &table = table_or_view->Cast<TableCatalogEntry>();
	auto table_index = GenerateTableIndex();
	RegisterDatabaseRead(*this, table.ParentCatalog());
	unique_ptr<FunctionData> bind_data;
	auto scan_function = table.GetScanFunction(context, bind_data, table_lookup);
	if (bind_data && !bind_data->SupportStatementCache()) {
		SetAlwaysRequireRebind();
	}
	vector<LogicalType> table_types;
	vector<std::string> table_names;
	vector<LogicalType> return_types;
	vector<std::string> return_names;
	for (auto &column : table.GetColumns().Logical()) {
		table_types.push_back(column.Type());
		table_names.push_back(column.Name());
		return_types.push_back(column.Type());
		return_names.push_back(column.Name());
	}
	// the aliases rename the binding's columns; the scan keeps the table's names
	table_names = BindContext::AliasColumnNames(ref.table_name, table_names, ref.column_name_alias);
	virtual_column_map_t virtual_columns;
	if (scan_function.get_virtual_columns) {
		virtual_columns = scan_function.get_virtual_columns(context, bind_data.get());
	} else {
		virtual_columns = table.GetVirtualColumns();
	}
	auto get = make_uniq<LogicalGet>(table_index, scan_function, std::move(bind_data), std::move(return_types),
	                                 std::move(return_names), virtual_columns);
	auto table_entry = get->GetTable();
	if (table_entry) {
		bind_context.AddBaseTable(table_index, ref.alias, table_names, table_types, get->GetMutableColumnIds(),
		                          *table_entry, virtual_columns);
	} else {
		bind_context.AddBaseTable(table_index, ref.alias, table_names, table_types, get->GetMutableColumnIds(),
		                          ref.table_name);
	}
	return make_uniq<BoundBaseTableRef>(table, std::move(get));
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundBaseTableRef &ref) {
	return std::move(ref.get);
}

BoundBaseTableRef::BoundBaseTableRef(TableCatalogEntry &table, unique_ptr<LogicalOperator> get)
    : BoundTableRef(TableReferenceType::BASE_TABLE), table(table), get(std::move(get)) {}

BoundBaseTableRef::~BoundBaseTableRef() = default;

} // namespace vellum
