#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

//! The physical indexes of the named columns of a table.
vector<PhysicalIndex> ResolveKeyColumns(const ColumnList &columns, const vector<std::string> &names,
                                        const std::string &table_name) {
	vector<PhysicalIndex> keys;
	for (auto name : names) {
		auto index = columns.GetColumnIndex(name);
		if (!index.IsValid()) {
			throw BinderException("Failed to create foreign key: table \"%s\" does not have a column named \"%s\"",
			                      table_name, name);
		}
		auto &column = columns.GetColumn(index);
		if (column.Generated()) {
			throw BinderException("Failed to create foreign key: generated column \"%s\" cannot be part of a key",
			                      column.Name());
		}
		keys.push_back(column.Physical());
	}
	return keys;
}

//! The column names of the table's primary key.
vector<std::string> PrimaryKeyColumns(const ColumnList &columns, const vector<unique_ptr<Constraint>> &constraints,
                                      const std::string &table_name) {
	for (auto &constraint : constraints) {
		if (constraint->type != ConstraintType::UNIQUE) {
			continue;
		}
		auto &unique = constraint->Cast<UniqueConstraint>();
		if (!unique.IsPrimaryKey()) {
			continue;
		}
		vector<std::string> names;
		for (auto &index : unique.GetLogicalIndexes(columns)) {
			names.push_back(columns.GetColumn(index).Name());
		}
		return names;
	}
	throw BinderException("Failed to create foreign key: there is no primary key for referenced table \"%s\"",
	                      table_name);
}

} // namespace

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableInfo(unique_ptr<CreateInfo> info) {
	auto &base = info->Cast<CreateTableInfo>();
	auto &schema = Catalog::GetSchema(context, base.catalog, base.schema);
	return BindCreateTableInfo(std::move(info), schema);
}

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableInfo(unique_ptr<CreateInfo> info, SchemaCatalogEntry &schema) {
	auto result = BindCreateTableCheckpoint(std::move(info), schema);
	auto &base = result->Base();
	// Foreign keys get the physical positions of their columns on both sides;
	// the referenced table must live in the same schema.
	for (auto &constraint : base.constraints) {
		if (constraint->type != ConstraintType::FOREIGN_KEY) {
			continue;
		}
		auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
		if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE ||
		    !foreign_key.info.fk_keys.empty()) {
			continue;
		}
		if (!foreign_key.info.schema.empty() && foreign_key.info.schema != schema.name) {
			throw BinderException("Creating foreign keys across different schemas or catalogs is not supported");
		}
		const ColumnList *referenced_columns;
		const vector<unique_ptr<Constraint>> *referenced_constraints;
		if (foreign_key.info.table == base.table) {
			foreign_key.info.fk_type = ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE;
			referenced_columns = &base.columns;
			referenced_constraints = &base.constraints;
		} else {
			auto entry = schema.GetEntry(schema.GetCatalogTransaction(context), CatalogType::TABLE_ENTRY,
			                             foreign_key.info.table);
			if (!entry) {
				throw CatalogException::MissingEntry(CatalogType::TABLE_ENTRY, foreign_key.info.table, std::string());
			}
			auto &referenced_table = entry->Cast<TableCatalogEntry>();
			referenced_columns = &referenced_table.GetColumns();
			referenced_constraints = &referenced_table.GetConstraints();
		}
		if (foreign_key.pk_columns.empty()) {
			foreign_key.pk_columns =
			    PrimaryKeyColumns(*referenced_columns, *referenced_constraints, foreign_key.info.table);
		}
		if (foreign_key.pk_columns.size() != foreign_key.fk_columns.size()) {
			throw BinderException("The number of referencing and referenced columns for foreign keys must be the same");
		}
		foreign_key.info.pk_keys =
		    ResolveKeyColumns(*referenced_columns, foreign_key.pk_columns, foreign_key.info.table);
		foreign_key.info.fk_keys = ResolveKeyColumns(base.columns, foreign_key.fk_columns, base.table);
	}
	result->bound_constraints = BindConstraints(base.constraints, base.table, base.columns);
	return result;
}

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableCheckpoint(unique_ptr<CreateInfo> info,
                                                                   SchemaCatalogEntry &schema) {
	auto result = make_uniq<BoundCreateTableInfo>(schema, std::move(info));
	auto &base = result->Base();
	for (auto &column : base.columns.Logical()) {
		if (column.Generated()) {
			result->column_dependency_manager.AddGeneratedColumn(column, base.columns);
		}
	}
	return result;
}

} // namespace vellum
