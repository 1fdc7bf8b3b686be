// A table's parsed constraints bound to its physical columns, as the storage checks them on every
// change; new tables also get NOT NULL for the columns of their primary key.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"
#include "vellum/planner/expression_binder/check_binder.hpp"

namespace vellum {

namespace {

unique_ptr<BoundConstraint> BindCheckConstraint(Binder &binder, const Constraint &constraint, const std::string &table,
                                                const ColumnList &columns) {
	auto &check = constraint.Cast<CheckConstraint>();
	auto result = make_uniq<BoundCheckConstraint>();
	CheckBinder check_binder(binder, binder.context, table, columns, result->bound_columns);
	auto condition = check.expression->Copy();
	result->expression = check_binder.Bind(condition);
	return std::move(result);
}

unique_ptr<BoundConstraint> BindForeignKey(const Constraint &constraint) {
	auto &foreign_key = constraint.Cast<ForeignKeyConstraint>();
	physical_index_set_t pk_key_set;
	for (auto &key : foreign_key.info.pk_keys) {
		if (!pk_key_set.insert(key).second) {
			throw ParserException("duplicate primary key referenced in FOREIGN KEY constraint");
		}
	}
	physical_index_set_t fk_key_set;
	for (auto &key : foreign_key.info.fk_keys) {
		if (!fk_key_set.insert(key).second) {
			throw ParserException("duplicate key specified in FOREIGN KEY constraint");
		}
	}
	return make_uniq<BoundForeignKeyConstraint>(foreign_key.info, std::move(pk_key_set), std::move(fk_key_set));
}

} // namespace

vector<unique_ptr<BoundConstraint>> Binder::BindConstraints(const TableCatalogEntry &table) {
	return BindConstraints(table.GetConstraints(), table.name, table.GetColumns());
}

vector<unique_ptr<BoundConstraint>> Binder::BindConstraints(ClientContext &context,
                                                            const vector<unique_ptr<Constraint>> &constraints,
                                                            const std::string &table, const ColumnList &columns) {
	auto binder = Binder::CreateBinder(context);
	return binder->BindConstraints(constraints, table, columns);
}

vector<unique_ptr<BoundConstraint>> Binder::BindConstraints(const vector<unique_ptr<Constraint>> &constraints,
                                                            const std::string &table, const ColumnList &columns) {
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	for (auto &constraint : constraints) {
		bound_constraints.push_back(BindConstraint(*constraint, table, columns));
	}
	return bound_constraints;
}

unique_ptr<BoundConstraint> Binder::BindConstraint(const Constraint &constraint, const std::string &table,
                                                   const ColumnList &columns) {
	switch (constraint.type) {
	case ConstraintType::NOT_NULL: {
		auto &not_null = constraint.Cast<NotNullConstraint>();
		return make_uniq<BoundNotNullConstraint>(columns.LogicalToPhysical(not_null.index));
	}
	case ConstraintType::CHECK:
		return BindCheckConstraint(*this, constraint, table, columns);
	case ConstraintType::UNIQUE:
		return BindUniqueConstraint(constraint, table, columns);
	case ConstraintType::FOREIGN_KEY:
		return BindForeignKey(constraint);
	default:
		throw NotImplementedException("unrecognized constraint type in bind");
	}
}

unique_ptr<BoundConstraint> Binder::BindUniqueConstraint(const Constraint &constraint, const std::string &table,
                                                         const ColumnList &columns) {
	auto &unique = constraint.Cast<UniqueConstraint>();
	vector<PhysicalIndex> keys;
	physical_index_set_t key_set;
	if (unique.HasIndex()) {
		auto key = columns.LogicalToPhysical(unique.GetIndex());
		keys.push_back(key);
		key_set.insert(key);
		return make_uniq<BoundUniqueConstraint>(std::move(keys), std::move(key_set), unique.IsPrimaryKey());
	}
	for (auto &name : unique.GetColumnNames()) {
		if (!columns.ColumnExists(name)) {
			throw CatalogException("table \"%s\" does not have a column named \"%s\"", table, name);
		}
		auto &column = columns.GetColumn(name);
		if (column.Generated()) {
			throw BinderException("cannot create a PRIMARY KEY on a generated column: %s", column.GetName());
		}
		auto key = column.Physical();
		if (key_set.find(key) != key_set.end()) {
			throw ParserException("column \"%s\" appears twice in primary key constraint", name);
		}
		keys.push_back(key);
		key_set.insert(key);
	}
	return make_uniq<BoundUniqueConstraint>(std::move(keys), std::move(key_set), unique.IsPrimaryKey());
}

vector<unique_ptr<BoundConstraint>> Binder::BindNewConstraints(vector<unique_ptr<Constraint>> &constraints,
                                                               const std::string &table, const ColumnList &columns) {
	auto bound_constraints = BindConstraints(constraints, table, columns);

	physical_index_set_t not_null_columns;
	vector<PhysicalIndex> primary_keys;
	bool has_primary_key = false;
	for (auto &bound : bound_constraints) {
		if (bound->type == ConstraintType::NOT_NULL) {
			not_null_columns.insert(bound->Cast<BoundNotNullConstraint>().index);
		} else if (bound->type == ConstraintType::UNIQUE) {
			auto &unique = bound->Cast<BoundUniqueConstraint>();
			if (!unique.is_primary_key) {
				continue;
			}
			if (has_primary_key) {
				throw ParserException("table \"%s\" has more than one primary key", table);
			}
			has_primary_key = true;
			primary_keys = unique.keys;
		}
	}
	// the columns of a primary key cannot hold NULL
	for (auto &key : primary_keys) {
		if (not_null_columns.find(key) != not_null_columns.end()) {
			continue;
		}
		constraints.push_back(make_uniq<NotNullConstraint>(columns.PhysicalToLogical(key)));
		bound_constraints.push_back(make_uniq<BoundNotNullConstraint>(key));
	}
	return bound_constraints;
}

} // namespace vellum
