#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/enums/table_column_type.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

class Deserializer;
class Serializer;

//! One column of a table: its name, type, default value or generated
//! expression, compression, comment and tags, and its logical and physical
//! position once a ColumnList holds it. Movable; copied only with Copy.
class ColumnDefinition {
public:
	//! A standard column without default.
	ColumnDefinition(std::string name, LogicalType type);
	//! The expression is the default of a standard column or the expression
	//! of a generated one; no checks (the form stored definitions read back).
	ColumnDefinition(std::string name, LogicalType type, unique_ptr<ParsedExpression> expression,
	                 TableColumnType category);

	ColumnDefinition(ColumnDefinition &&other) noexcept = default;
	ColumnDefinition &operator=(ColumnDefinition &&other) noexcept = default;

public:
	const std::string &Name() const { return name; }
	std::string GetName() const { return name; }
	void SetName(const std::string &new_name) { name = new_name; }

	const LogicalType &Type() const { return type; }
	LogicalType &TypeMutable() { return type; }
	LogicalType GetType() const { return type; }
	void SetType(const LogicalType &new_type) { type = new_type; }

	const Value &Comment() const { return comment; }
	void SetComment(const Value &new_comment) { comment = new_comment; }
	vellum::CompressionType CompressionType() const { return compression_type; }
	void SetCompressionType(vellum::CompressionType new_type) { compression_type = new_type; }
	const std::unordered_map<std::string, std::string> &Tags() const { return tags; }
	void SetTags(std::unordered_map<std::string, std::string> new_tags) { tags = std::move(new_tags); }

	//! The physical index; all ones for a generated column.
	const idx_t &StorageOid() const { return storage_oid; }
	void SetStorageOid(idx_t index) { storage_oid = index; }
	//! The logical index.
	const idx_t &Oid() const { return oid; }
	void SetOid(idx_t index) { oid = index; }
	LogicalIndex Logical() const { return LogicalIndex(oid); }
	PhysicalIndex Physical() const { return PhysicalIndex(storage_oid); }

	TableColumnType Category() const { return category; }
	bool Generated() const { return category == TableColumnType::GENERATED; }

	//! A standard column whose expression is set.
	bool HasDefaultValue() const;
	//! InternalException on a generated column or a column without default.
	const ParsedExpression &DefaultValue() const;
	//! Takes ownership; null removes the default.
	void SetDefaultValue(unique_ptr<ParsedExpression> default_value);

	//! The expression of a generated column (for a declared type, a cast of
	//! the user's expression to it).
	const ParsedExpression &GeneratedExpression() const;
	ParsedExpression &GeneratedExpressionMutable();
	//! Makes the column generated; refuses subqueries and qualified column
	//! references (ParserException).
	void SetGeneratedExpression(unique_ptr<ParsedExpression> expression);
	//! Wraps the generated expression in a cast to the type.
	void ChangeGeneratedExpressionType(const LogicalType &type);
	//! Appends the names of the columns the expression reads, depth first,
	//! duplicates included.
	void GetListOfDependencies(vector<std::string> &dependencies) const;

	//! A deep copy of every field, positions included.
	ColumnDefinition Copy() const;

	//! Writes name, type, expression, category, compression, comment and tags.
	void Serialize(Serializer &serializer) const;
	//! Reads a definition without its positions; a ColumnList assigns them.
	static ColumnDefinition Deserialize(Deserializer &deserializer);

private:
	std::string name;
	LogicalType type;
	vellum::CompressionType compression_type;
	idx_t storage_oid;
	idx_t oid;
	TableColumnType category;
	//! The default value of a standard column or the expression of a
	//! generated one.
	unique_ptr<ParsedExpression> expression;
	Value comment;
	std::unordered_map<std::string, std::string> tags;
};

} // namespace vellum
