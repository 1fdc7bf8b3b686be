#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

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

	vector<std::string> column_names;

public:
	bool IsQualified() const { return column_names.size() > 1; }
	//! The last name part.
	const std::string &GetColumnName() const;
	//! The table part of a qualified reference.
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
