#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

class BindingAlias;

//! A reference to a column, possibly qualified: one to four name parts, the
//! last one the column name. Parts compare without regard to case.
class ColumnRefExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::COLUMN_REF;

	//! No parts; for readers of the persisted form.
	ColumnRefExpression();
	explicit ColumnRefExpression(vector<std::string> column_names);
	explicit ColumnRefExpression(std::string column_name);
	//! table.column, or column alone when the table name is empty.
	ColumnRefExpression(std::string column_name, std::string table_name);
	//! The alias's catalog and schema (each only when not empty), its alias
	//! name, then the column; the column alone when the alias is not set.
	ColumnRefExpression(std::string column_name, const BindingAlias &table_alias);

	vector<std::string> column_names;

public:
	bool IsQualified() const { return column_names.size() > 1; }
	//! The last name part; InternalException without parts.
	const std::string &GetColumnName() const;
	//! The table part of a qualified reference (the part before the column for
	//! two to four parts); callers test IsQualified() first.
	const std::string &GetTableName() const;

	bool IsScalar() const override { return false; }
	std::string GetName() const override;
	//! Every part through the optional identifier quoting, joined by ".".
	std::string ToString() const override;
	hash_t Hash() const override;
	static bool Equal(const ColumnRefExpression &a, const ColumnRefExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
