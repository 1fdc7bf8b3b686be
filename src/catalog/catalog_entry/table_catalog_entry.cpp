#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/table_storage_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TableCatalogEntry::TableCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateTableInfo &info)
    : StandardEntry(CatalogType::TABLE_ENTRY, schema, catalog, info.table), columns(std::move(info.columns)),
      constraints(std::move(info.constraints)) {
	this->temporary = info.temporary;
	this->dependencies = info.dependencies;
	this->comment = info.comment;
	this->tags = info.tags;
}

TableCatalogEntry::~TableCatalogEntry() = default;

unique_ptr<CreateInfo> TableCatalogEntry::GetInfo() const {
	auto result = make_uniq<CreateTableInfo>();
	result->catalog = ParentCatalog().GetName();
	result->schema = ParentSchema().name;
	result->table = name;
	result->columns = columns.Copy();
	result->dependencies = dependencies;
	for (auto &constraint : constraints) {
		result->constraints.push_back(constraint->Copy());
	}
	result->comment = comment;
	result->tags = tags;
	return std::move(result);
}

std::string TableCatalogEntry::ToSQL() const {
	return GetInfo()->ToString();
}

DataTable &TableCatalogEntry::GetStorage() {
	throw InternalException("Calling GetStorage on a TableCatalogEntry that is not a VellTableEntry");
}

unique_ptr<BlockingSample> TableCatalogEntry::GetSample() {
	return nullptr;
}

TableFunction TableCatalogEntry::GetScanFunction(ClientContext &context, unique_ptr<FunctionData> &bind_data,
                                                 const EntryLookupInfo &lookup_info) {
	return GetScanFunction(context, bind_data);
}

vector<ColumnSegmentInfo> TableCatalogEntry::GetColumnSegmentInfo() {
	return vector<ColumnSegmentInfo>();
}

virtual_column_map_t TableCatalogEntry::GetVirtualColumns() const {
	virtual_column_map_t virtual_columns;
	virtual_columns.insert(std::make_pair(COLUMN_IDENTIFIER_ROW_ID, TableColumn("rowid", LogicalType::BIGINT)));
	return virtual_columns;
}

vector<column_t> TableCatalogEntry::GetRowIdColumns() const {
	vector<column_t> result;
	result.push_back(COLUMN_IDENTIFIER_ROW_ID);
	return result;
}

const ColumnDefinition &TableCatalogEntry::GetColumn(LogicalIndex index) const {
	return columns.GetColumn(index);
}

const ColumnDefinition &TableCatalogEntry::GetColumn(const std::string &column_name) const {
	return columns.GetColumn(column_name);
}

bool TableCatalogEntry::ColumnExists(const std::string &column_name) const {
	return columns.ColumnExists(column_name);
}

LogicalIndex TableCatalogEntry::GetColumnIndex(std::string &column_name, bool if_exists) const {
	auto entry = columns.GetColumnIndex(column_name);
	if (!entry.IsValid()) {
		if (if_exists) {
			return entry;
		}
		auto candidates = StringUtil::CandidatesErrorMessage(columns.GetColumnNames(), column_name, "Did you mean", 5);
		throw BinderException("Table \"%s\" does not have a column with name \"%s\"\n%s", name, column_name,
		                      candidates);
	}
	return entry;
}

vector<LogicalType> TableCatalogEntry::GetTypes() const {
	vector<LogicalType> types;
	for (auto &column : columns.Physical()) {
		types.push_back(column.Type());
	}
	return types;
}

bool TableCatalogEntry::HasGeneratedColumns() const {
	return columns.LogicalColumnCount() != columns.PhysicalColumnCount();
}

optional_ptr<Constraint> TableCatalogEntry::GetPrimaryKey() const {
	for (auto &constraint : constraints) {
		if (constraint->type != ConstraintType::UNIQUE) {
			continue;
		}
		if (constraint->Cast<UniqueConstraint>().IsPrimaryKey()) {
			return constraint.get();
		}
	}
	return nullptr;
}

bool TableCatalogEntry::HasPrimaryKey() const {
	return GetPrimaryKey() != nullptr;
}

} // namespace vellum
