#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/common/helper.hpp"

// The dispatch of ALTER TABLE on a native table. Each operation returns a new
// version of the entry (or null for no change) and never changes this one.

namespace vellum {

unique_ptr<CatalogEntry> VellTableEntry::AlterEntry(CatalogTransaction transaction, AlterInfo &info) {
	if (transaction.HasContext()) {
		return AlterEntry(transaction.GetContext(), info);
	}
	// Recording a foreign key on the referenced table is the one alteration
	// that needs no client context.
	if (info.type == AlterType::ALTER_TABLE) {
		auto &table_info = info.Cast<AlterTableInfo>();
		if (table_info.alter_table_type == AlterTableType::FOREIGN_KEY_CONSTRAINT) {
			auto &foreign_key_info = table_info.Cast<AlterForeignKeyInfo>();
			if (foreign_key_info.alter_fk_type == AlterForeignKeyType::AFT_ADD) {
				return AddForeignKeyConstraint(foreign_key_info);
			}
		}
	}
	return CatalogEntry::AlterEntry(transaction, info);
}

unique_ptr<CatalogEntry> VellTableEntry::AlterEntry(ClientContext &context, AlterInfo &info) {
	if (info.type == AlterType::SET_COLUMN_COMMENT) {
		// Column comments join this dispatch with the other column alterations.
		throw NotImplementedException("This ALTER TABLE alteration is not supported yet");
	}
	if (info.type != AlterType::ALTER_TABLE) {
		throw CatalogException("Can only modify table with ALTER TABLE statement");
	}
	auto &table_info = info.Cast<AlterTableInfo>();
	switch (table_info.alter_table_type) {
	case AlterTableType::RENAME_TABLE:
		return RenameTable(context, table_info.Cast<RenameTableInfo>().new_table_name);
	case AlterTableType::FOREIGN_KEY_CONSTRAINT: {
		auto &foreign_key_info = table_info.Cast<AlterForeignKeyInfo>();
		if (foreign_key_info.alter_fk_type == AlterForeignKeyType::AFT_ADD) {
			return AddForeignKeyConstraint(foreign_key_info);
		}
		return DropForeignKeyConstraint(context, foreign_key_info);
	}
	case AlterTableType::SET_PARTITIONED_BY:
		throw NotImplementedException("SET PARTITIONED BY is not supported for Vellum tables");
	case AlterTableType::SET_SORTED_BY:
		throw NotImplementedException("SET SORTED BY is not supported for Vellum tables");
	case AlterTableType::RENAME_COLUMN:
	case AlterTableType::ADD_COLUMN:
	case AlterTableType::REMOVE_COLUMN:
	case AlterTableType::ALTER_COLUMN_TYPE:
	case AlterTableType::SET_DEFAULT:
	case AlterTableType::SET_NOT_NULL:
	case AlterTableType::DROP_NOT_NULL:
	case AlterTableType::ADD_CONSTRAINT:
	case AlterTableType::ADD_FIELD:
	case AlterTableType::REMOVE_FIELD:
	case AlterTableType::RENAME_FIELD:
		// The column alterations join this dispatch with their own operations.
		throw NotImplementedException("This ALTER TABLE alteration is not supported yet");
	default:
		throw InternalException("Unrecognized alter table type!");
	}
}

unique_ptr<CatalogEntry> VellTableEntry::RenameTable(ClientContext &context, const std::string &new_table_name) {
	auto copy = Copy(context);
	copy->name = new_table_name;
	// The storage takes the new name at once; UndoAlter and SetAsRoot give it
	// the old one back when the rename does not stand.
	storage->SetTableName(new_table_name);
	return copy;
}

unique_ptr<CatalogEntry> VellTableEntry::AddForeignKeyConstraint(AlterForeignKeyInfo &info) {
	auto create_info = CopyDefinition(true);
	ForeignKeyInfo foreign_key_info;
	foreign_key_info.fk_type = ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE;
	foreign_key_info.schema = info.schema;
	foreign_key_info.table = info.fk_table;
	foreign_key_info.pk_keys = info.pk_keys;
	foreign_key_info.fk_keys = info.fk_keys;
	create_info->constraints.push_back(
	    make_uniq<ForeignKeyConstraint>(info.pk_columns, info.fk_columns, std::move(foreign_key_info)));
	auto bound_info = Binder::BindCreateTableCheckpoint(std::move(create_info), schema);
	return make_uniq<VellTableEntry>(catalog, schema, *bound_info, storage);
}

unique_ptr<CatalogEntry> VellTableEntry::DropForeignKeyConstraint(ClientContext &context, AlterForeignKeyInfo &info) {
	auto create_info = CopyDefinition(false);
	for (auto &constraint : constraints) {
		if (constraint->type == ConstraintType::FOREIGN_KEY) {
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE &&
			    foreign_key.info.table == info.fk_table) {
				continue;
			}
		}
		create_info->constraints.push_back(constraint->Copy());
	}
	auto binder = Binder::CreateBinder(context);
	auto bound_info = binder->BindCreateTableInfo(std::move(create_info), schema);
	return make_uniq<VellTableEntry>(catalog, schema, *bound_info, storage);
}

} // namespace vellum
