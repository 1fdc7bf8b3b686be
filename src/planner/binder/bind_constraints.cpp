#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/constraints/bound_constraints.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

//! The physical columns a CHECK reads; a generated column stands for the
//! stored columns it is computed from.
void CollectCheckColumns(const ParsedExpression &expression, const std::string &table, const ColumnList &columns,
                         physical_index_set_t &bound_columns) {
	ParsedExpressionIterator::VisitExpressionClass(
	    expression, ExpressionClass::COLUMN_REF, [&](const ParsedExpression &node) {
		    auto name = node.Cast<ColumnRefExpression>().GetColumnName();
		    auto index = columns.GetColumnIndex(name);
		    if (!index.IsValid()) {
			    throw BinderException("Table \"%s\" does not have a column named \"%s\"", table, name);
		    }
		    auto &column = columns.GetColumn(index);
		    if (column.Generated()) {
			    CollectCheckColumns(column.GeneratedExpression(), table, columns, bound_columns);
			    return;
		    }
		    bound_columns.insert(column.Physical());
	    });
}

} // namespace

vector<unique_ptr<BoundConstraint>> Binder::BindConstraints(const TableCatalogEntry &table) {
	return BindConstraints(table.GetConstraints(), table.name, table.GetColumns());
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
	case ConstraintType::CHECK: {
		auto &check = constraint.Cast<CheckConstraint>();
		auto result = make_uniq<BoundCheckConstraint>();
		CollectCheckColumns(*check.expression, table, columns, result->bound_columns);
		return std::move(result);
	}
	case ConstraintType::UNIQUE: {
		auto &unique = constraint.Cast<UniqueConstraint>();
		vector<PhysicalIndex> keys;
		physical_index_set_t key_set;
		for (auto &index : unique.GetLogicalIndexes(columns)) {
			auto physical = columns.LogicalToPhysical(index);
			keys.push_back(physical);
			key_set.insert(physical);
		}
		return make_uniq<BoundUniqueConstraint>(std::move(keys), std::move(key_set), unique.IsPrimaryKey());
	}
	case ConstraintType::FOREIGN_KEY: {
		auto &foreign_key = constraint.Cast<ForeignKeyConstraint>();
		physical_index_set_t pk_key_set(foreign_key.info.pk_keys.begin(), foreign_key.info.pk_keys.end());
		physical_index_set_t fk_key_set(foreign_key.info.fk_keys.begin(), foreign_key.info.fk_keys.end());
		return make_uniq<BoundForeignKeyConstraint>(foreign_key.info, std::move(pk_key_set), std::move(fk_key_set));
	}
	default:
		throw NotImplementedException("unrecognized constraint type in bind");
	}
}

} // namespace vellum
