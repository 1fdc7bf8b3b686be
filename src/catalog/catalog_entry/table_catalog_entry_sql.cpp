#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

#include <unordered_set>

// The CREATE TABLE text of a table: its column definitions followed by the
// constraints that cannot be written inside a column definition.

namespace vellum {

namespace {

//! The collation carried by a VARCHAR type, or empty.
std::string TypeCollation(const LogicalType &type) {
	if (type.id() != LogicalTypeId::VARCHAR || !type.AuxInfo()) {
		return std::string();
	}
	return StringType::GetCollation(type);
}

//! A self-referencing key is written like a referencing one, so that the
//! CREATE TABLE text recreates it.
std::string SelfReferenceToSQL(const ForeignKeyConstraint &foreign_key) {
	ForeignKeyConstraint as_referencing(foreign_key.pk_columns, foreign_key.fk_columns, foreign_key.info);
	as_referencing.info.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	return as_referencing.ToString();
}

} // namespace

std::string TableCatalogEntry::ColumnsToSQL(const ColumnList &columns,
                                            const vector<unique_ptr<Constraint>> &constraints) {
	// Single-column keys and NOT NULL are written inside their column; the
	// other constraints follow the columns in declaration order.
	logical_index_set_t not_null_columns;
	logical_index_set_t unique_columns;
	logical_index_set_t primary_key_columns;
	std::unordered_set<std::string> multi_key_primary_key_names;
	vector<std::string> extra_constraints;
	for (auto &constraint : constraints) {
		switch (constraint->type) {
		case ConstraintType::NOT_NULL:
			not_null_columns.insert(constraint->Cast<NotNullConstraint>().index);
			break;
		case ConstraintType::UNIQUE: {
			auto &unique = constraint->Cast<UniqueConstraint>();
			if (unique.HasIndex()) {
				if (unique.IsPrimaryKey()) {
					primary_key_columns.insert(unique.GetIndex());
				} else {
					unique_columns.insert(unique.GetIndex());
				}
				break;
			}
			if (unique.IsPrimaryKey()) {
				for (auto &column_name : unique.GetColumnNames()) {
					multi_key_primary_key_names.insert(column_name);
				}
			}
			extra_constraints.push_back(constraint->ToString());
			break;
		}
		case ConstraintType::FOREIGN_KEY: {
			// The referenced table's record of a key pointing at it is not
			// part of its definition.
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE) {
				extra_constraints.push_back(constraint->ToString());
			} else if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_SELF_REFERENCE_TABLE) {
				extra_constraints.push_back(SelfReferenceToSQL(foreign_key));
			}
			break;
		}
		default:
			extra_constraints.push_back(constraint->ToString());
			break;
		}
	}

	std::string result = "(";
	for (auto &column : columns.Logical()) {
		if (column.Oid() > 0) {
			result += ", ";
		}
		result += KeywordHelper::WriteOptionallyQuoted(column.Name(), '"', true) + " ";
		auto &column_type = column.Type();
		if (column_type.id() != LogicalTypeId::ANY) {
			result += column_type.ToString();
		}
		auto collation = TypeCollation(column_type);
		if (!collation.empty()) {
			result += " COLLATE " + collation;
		}
		if (column.Generated()) {
			auto &expression = column.GeneratedExpression();
			if (column_type.id() != LogicalTypeId::ANY) {
				// the stored expression is the user's expression cast to the declared type
				result += " GENERATED ALWAYS AS(" + expression.Cast<CastExpression>().child->ToString() + ")";
			} else {
				result += " GENERATED ALWAYS AS(" + expression.ToString() + ")";
			}
		} else if (column.HasDefaultValue()) {
			result += " DEFAULT(" + column.DefaultValue().ToString() + ")";
		}
		if (primary_key_columns.count(column.Logical())) {
			result += " PRIMARY KEY";
		} else if (not_null_columns.count(column.Logical()) && !multi_key_primary_key_names.count(column.Name())) {
			result += " NOT NULL";
		}
		if (unique_columns.count(column.Logical())) {
			result += " UNIQUE";
		}
	}
	for (auto &extra : extra_constraints) {
		result += ", " + extra;
	}
	return result + ")";
}

std::string TableCatalogEntry::ColumnNamesToSQL(const ColumnList &columns) {
	if (columns.empty()) {
		return std::string();
	}
	std::string result = "(";
	for (auto &column : columns.Logical()) {
		if (column.Oid() > 0) {
			result += ", ";
		}
		result += KeywordHelper::WriteOptionallyQuoted(column.Name(), '"', true) + " ";
	}
	return result + ")";
}

} // namespace vellum
