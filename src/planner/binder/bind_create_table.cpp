// A new table's definition bound for creation: compression choices, generated columns, column
// types, foreign keys, constraints and defaults, or for CREATE TABLE ... AS the query whose result
// gives the columns.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/planner/table_binding.hpp"
#include "vellum/storage/table_storage_info.hpp"

#include <unordered_set>

namespace vellum {

namespace {

void CreateColumnDependencyManager(BoundCreateTableInfo &info) {
	auto &base = info.Base();
	for (auto &column : base.columns.Logical()) {
		if (column.Generated()) {
			info.column_dependency_manager.AddGeneratedColumn(column, base.columns);
		}
	}
}

//! A column's explicit COMPRESSION choice must be one the database can write.
//! Least form: no compression method can be chosen per column yet (the compression functions
//! arrive with the column storage); an explicit choice that passes the availability rule is
//! refused as not implemented rather than silently ignored.
void CheckCompression(const ColumnDefinition &column) {
	auto compression = column.CompressionType();
	auto availability = CompressionTypeIsAvailable(compression);
	if (availability == CompressionAvailability::DEPRECATED) {
		throw BinderException("Can't compress using user-provided compression type '%s', that type is deprecated and "
		                      "only has decompress support",
		                      CompressionTypeToString(compression));
	}
	if (availability != CompressionAvailability::AVAILABLE) {
		throw BinderException("Can't compress using user-provided compression type '%s', that type is not available yet",
		                      CompressionTypeToString(compression));
	}
	if (compression != CompressionType::COMPRESSION_AUTO) {
		throw NotImplementedException("Choosing the compression method \"%s\" for column \"%s\" is not implemented yet",
		                              CompressionTypeToString(compression), column.Name());
	}
}

//! The physical indexes of the named columns, appended to `keys`.
void FindForeignKeyIndexes(const ColumnList &columns, const vector<std::string> &names, vector<PhysicalIndex> &keys) {
	for (auto &name : names) {
		if (!columns.ColumnExists(name)) {
			throw BinderException("column \"%s\" named in key does not exist", name);
		}
		auto &column = columns.GetColumn(name);
		if (column.Generated()) {
			throw BinderException("Failed to create foreign key: referenced column \"%s\" is a generated column",
			                      column.Name());
		}
		keys.push_back(column.Physical());
	}
}

//! Settles which columns of the referenced table the foreign key points at: its primary key when
//! the statement names none, otherwise a UNIQUE (or primary key) constraint on exactly the named
//! columns, in that order.
void FindMatchingPrimaryKeyColumns(const ColumnList &columns, const vector<unique_ptr<Constraint>> &constraints,
                                   ForeignKeyConstraint &foreign_key) {
	bool find_primary_key = foreign_key.pk_columns.empty();
	bool found_constraint = false;
	for (auto &constraint : constraints) {
		if (constraint->type != ConstraintType::UNIQUE) {
			continue;
		}
		auto &unique = constraint->Cast<UniqueConstraint>();
		if (find_primary_key && !unique.IsPrimaryKey()) {
			continue;
		}
		found_constraint = true;
		vector<std::string> pk_names;
		if (unique.HasIndex()) {
			pk_names.push_back(columns.GetColumn(unique.GetIndex()).Name());
		} else {
			pk_names = unique.GetColumnNames();
		}
		if (find_primary_key) {
			if (pk_names.size() != foreign_key.fk_columns.size()) {
				throw BinderException(
				    "Failed to create foreign key: number of referencing (%s) and referenced columns (%s) differ",
				    StringUtil::Join(foreign_key.fk_columns, ","), StringUtil::Join(pk_names, ","));
			}
			foreign_key.pk_columns = pk_names;
			return;
		}
		if (pk_names.size() != foreign_key.pk_columns.size()) {
			continue;
		}
		bool equal = true;
		for (idx_t i = 0; i < pk_names.size(); i++) {
			if (!StringUtil::CIEquals(pk_names[i], foreign_key.pk_columns[i])) {
				equal = false;
				break;
			}
		}
		if (equal) {
			return;
		}
	}
	if (!found_constraint) {
		throw BinderException("Failed to create foreign key: there is no %s for referenced table \"%s\"",
		                      find_primary_key ? "primary key" : "primary key or unique constraint",
		                      foreign_key.info.table);
	}
	for (auto &name : foreign_key.pk_columns) {
		if (!columns.ColumnExists(name)) {
			throw BinderException("Failed to create foreign key: referenced table \"%s\" does not have a column named "
			                      "\"%s\"",
			                      foreign_key.info.table, name);
		}
	}
	throw BinderException("Failed to create foreign key: referenced table \"%s\" does not have a primary key or unique "
	                      "constraint on the columns %s",
	                      foreign_key.info.table, StringUtil::Join(foreign_key.pk_columns, ","));
}

//! Both sides of a foreign key must have exactly the same types, column by column.
void CheckForeignKeyTypes(const ColumnList &pk_columns, const ColumnList &fk_columns, ForeignKeyConstraint &foreign_key) {
	for (idx_t i = 0; i < foreign_key.info.pk_keys.size(); i++) {
		auto &pk_column = pk_columns.GetColumn(foreign_key.info.pk_keys[i]);
		auto &fk_column = fk_columns.GetColumn(foreign_key.info.fk_keys[i]);
		if (pk_column.Type() != fk_column.Type()) {
			throw BinderException("Failed to create foreign key: incompatible types between column \"%s\" (\"%s\") and "
			                      "column \"%s\" (\"%s\")",
			                      pk_column.Name(), pk_column.Type().ToString(), fk_column.Name(),
			                      fk_column.Type().ToString());
		}
	}
}

//! Whether the referenced table's storage holds a UNIQUE or PRIMARY KEY index over exactly these
//! columns, which the foreign key's checks use.
bool HasPrimaryKeySideIndex(ClientContext &context, TableCatalogEntry &table, const vector<PhysicalIndex> &keys) {
	std::unordered_set<column_t> key_set;
	for (auto &key : keys) {
		key_set.insert(key.index);
	}
	for (auto &index : table.GetStorageInfo(context).index_info) {
		if ((index.is_unique || index.is_primary) && index.column_set == key_set) {
			return true;
		}
	}
	return false;
}

bool ExpressionContainsGeneratedColumn(const ParsedExpression &expression, const case_insensitive_set_t &names) {
	bool contains = false;
	ParsedExpressionIterator::VisitExpressionClass(
	    expression, ExpressionClass::COLUMN_REF, [&](const ParsedExpression &node) {
		    auto &name = node.Cast<ColumnRefExpression>().GetColumnName();
		    // exact spelling: the set compares case-insensitively, the rule does not
		    auto entry = names.find(name);
		    if (entry != names.end() && *entry == name) {
			    contains = true;
		    }
	    });
	return contains;
}

void VerifyConstraintsOnGeneratedColumns(const CreateTableInfo &base) {
	case_insensitive_set_t generated_names;
	for (auto &column : base.columns.Logical()) {
		if (column.Generated()) {
			generated_names.insert(column.Name());
		}
	}
	if (generated_names.empty()) {
		return;
	}
	for (auto &constraint : base.constraints) {
		bool on_generated = false;
		switch (constraint->type) {
		case ConstraintType::NOT_NULL: {
			auto &not_null = constraint->Cast<NotNullConstraint>();
			on_generated = base.columns.GetColumn(not_null.index).Generated();
			break;
		}
		case ConstraintType::CHECK: {
			auto &check = constraint->Cast<CheckConstraint>();
			on_generated = ExpressionContainsGeneratedColumn(*check.expression, generated_names);
			break;
		}
		case ConstraintType::UNIQUE: {
			auto &unique = constraint->Cast<UniqueConstraint>();
			if (unique.HasIndex()) {
				on_generated = base.columns.GetColumn(unique.GetIndex()).Generated();
			}
			for (auto &name : unique.GetColumnNames()) {
				auto entry = generated_names.find(name);
				if (entry != generated_names.end() && *entry == name) {
					on_generated = true;
				}
			}
			break;
		}
		case ConstraintType::FOREIGN_KEY:
			break;
		default:
			throw NotImplementedException("ConstraintType not implemented");
		}
		if (on_generated) {
			throw BinderException("Constraints on generated columns are not supported yet");
		}
	}
}

} // namespace

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableInfo(unique_ptr<CreateInfo> info) {
	auto &base = info->Cast<CreateTableInfo>();
	auto &schema = BindCreateSchema(base);
	return BindCreateTableInfo(std::move(info), schema);
}

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableInfo(unique_ptr<CreateInfo> info, SchemaCatalogEntry &schema) {
	vector<unique_ptr<Expression>> bound_defaults;
	return BindCreateTableInfo(std::move(info), schema, bound_defaults);
}

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableCheckpoint(unique_ptr<CreateInfo> info,
                                                                   SchemaCatalogEntry &schema) {
	auto result = make_uniq<BoundCreateTableInfo>(schema, std::move(info));
	CreateColumnDependencyManager(*result);
	return result;
}

void Binder::BindGeneratedColumns(BoundCreateTableInfo &info) {
	auto &base = info.Base();
	vector<std::string> names;
	vector<LogicalType> types;
	for (auto &column : base.columns.Logical()) {
		names.push_back(column.Name());
		types.push_back(column.Type());
	}
	auto table_index = GenerateTableIndex();
	// a binder of its own: generated columns see the table's columns and nothing else
	auto binder = Binder::CreateBinder(context);
	binder->SetCatalogLookupCallback(entry_retriever.GetCallback());
	binder->bind_context.AddGenericBinding(table_index, base.table, names, types);
	ErrorData error;
	auto binding = binder->bind_context.GetBinding(base.table, error);
	if (!binding) {
		error.Throw();
	}
	ExpressionBinder expression_binder(*binder, context);

	auto bind_order = info.column_dependency_manager.GetBindOrder(base.columns);
	logical_index_set_t bound_columns;
	while (!bind_order.empty()) {
		auto index = bind_order.top();
		bind_order.pop();
		if (bound_columns.find(index) != bound_columns.end()) {
			continue;
		}
		auto &column = base.columns.GetColumnMutable(index);
		auto expression = column.GeneratedExpression().Copy();
		auto bound_expression = expression_binder.Bind(expression);
		if (bound_expression->HasSubquery()) {
			throw BinderException("Failed to bind generated column '%s' because the expression contains a subquery",
			                      column.Name());
		}
		if (column.Type().id() == LogicalTypeId::ANY) {
			// no type written: the column takes its expression's, and so do later uses of it
			column.ChangeGeneratedExpressionType(bound_expression->return_type);
			column.SetType(bound_expression->return_type);
			binding->types[index.index] = bound_expression->return_type;
		}
		bound_columns.insert(index);
	}
}

unique_ptr<BoundCreateTableInfo> Binder::BindCreateTableInfo(unique_ptr<CreateInfo> info, SchemaCatalogEntry &schema,
                                                             vector<unique_ptr<Expression>> &bound_defaults) {
	auto result = make_uniq<BoundCreateTableInfo>(schema, std::move(info));
	auto &base = result->Base();
	auto &catalog = schema.ParentCatalog();

	auto bind_column_types = [&]() {
		for (idx_t i = 0; i < base.columns.PhysicalColumnCount(); i++) {
			auto &column = base.columns.GetColumnMutable(PhysicalIndex(i));
			if (column.Type().id() == LogicalTypeId::VARCHAR) {
				ExpressionBinder::TestCollation(context, StringType::GetCollation(column.Type()));
			}
			BindLogicalType(column.TypeMutable(), &catalog, schema.name);
		}
	};

	if (base.query) {
		// CREATE TABLE ... AS: the columns are the query's
		auto query = Bind(*base.query);
		base.query.reset();
		result->query = std::move(query.plan);

		auto names = base.columns.GetColumnNames();
		base.columns.SetAllowDuplicates(true);
		if (names.empty()) {
			for (idx_t i = 0; i < query.types.size(); i++) {
				base.columns.AddColumn(ColumnDefinition(query.names[i], query.types[i]));
			}
		} else {
			if (names.size() > query.types.size()) {
				throw BinderException("Target table has more colum names than query result.");
			}
			while (names.size() < query.types.size()) {
				names.push_back(query.names[names.size()]);
			}
			ColumnList columns;
			for (idx_t i = 0; i < query.types.size(); i++) {
				columns.AddColumn(ColumnDefinition(names[i], query.types[i]));
			}
			base.columns = std::move(columns);
		}
		bind_column_types();
	} else {
		// every entry of the same catalog that binding looks up becomes a dependency
		auto &dependencies = result->dependencies;
		SetCatalogLookupCallback([&dependencies, &catalog](CatalogEntry &entry) {
			if (&catalog != &entry.ParentCatalog()) {
				return;
			}
			dependencies.AddDependency(entry);
		});
		for (auto &column : base.columns.Logical()) {
			CheckCompression(column);
		}
		CreateColumnDependencyManager(*result);
		BindGeneratedColumns(*result);
		bind_column_types();

		for (auto &constraint : base.constraints) {
			if (constraint->type != ConstraintType::FOREIGN_KEY) {
				continue;
			}
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type != ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE) {
				continue;
			}
			if (!foreign_key.info.pk_keys.empty() && !foreign_key.info.fk_keys.empty()) {
				break;
			}
			FindForeignKeyIndexes(base.columns, foreign_key.fk_columns, foreign_key.info.fk_keys);
			if (StringUtil::CIEquals(foreign_key.info.table, base.table)) {
				foreign_key.info.fk_type = ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE;
				FindMatchingPrimaryKeyColumns(base.columns, base.constraints, foreign_key);
				FindForeignKeyIndexes(base.columns, foreign_key.pk_columns, foreign_key.info.pk_keys);
				CheckForeignKeyTypes(base.columns, base.columns, foreign_key);
				continue;
			}
			EntryLookupInfo lookup_info(CatalogType::TABLE_ENTRY, foreign_key.info.table);
			auto entry = entry_retriever.GetEntry(std::string(), foreign_key.info.schema, lookup_info,
			                                      OnEntryNotFound::THROW_EXCEPTION);
			if (entry->type != CatalogType::TABLE_ENTRY) {
				throw BinderException("cannot reference a VIEW with a FOREIGN KEY");
			}
			auto &referenced = entry->Cast<TableCatalogEntry>();
			if (&referenced.ParentSchema() != &schema) {
				throw BinderException("Creating foreign keys across different schemas or catalogs is not supported");
			}
			auto &referenced_columns = referenced.GetColumns();
			FindMatchingPrimaryKeyColumns(referenced_columns, referenced.GetConstraints(), foreign_key);
			FindForeignKeyIndexes(referenced_columns, foreign_key.pk_columns, foreign_key.info.pk_keys);
			CheckForeignKeyTypes(referenced_columns, base.columns, foreign_key);
			if (referenced.IsVellTable() && !HasPrimaryKeySideIndex(context, referenced, foreign_key.info.pk_keys)) {
				throw BinderException("Failed to create foreign key on %s(%s): no UNIQUE or PRIMARY KEY constraint "
				                      "present on these columns",
				                      referenced.name, StringUtil::Join(foreign_key.pk_columns, ","));
			}
		}

		VerifyConstraintsOnGeneratedColumns(base);
		BindNewConstraints(base.constraints, base.table, base.columns);
		BindDefaultValues(base.columns, bound_defaults, catalog.GetName(), schema.name);
	}
	if (base.columns.PhysicalColumnCount() == 0) {
		throw BinderException("Creating a table without physical (non-generated) columns is not supported");
	}
	result->dependencies.VerifyDependencies(catalog, base.table);
	GetStatementProperties().allow_stream_result = false;
	return result;
}

} // namespace vellum
