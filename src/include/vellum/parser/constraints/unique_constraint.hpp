#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/constraint.hpp"

#include <string>

namespace vellum {

class ColumnList;

//! UNIQUE or PRIMARY KEY, declared on one column (given by its logical
//! index) or on a list of column names.
class UniqueConstraint : public Constraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::UNIQUE;

	//! No index and no names; for readers of the persisted form.
	UniqueConstraint();
	UniqueConstraint(LogicalIndex index, bool is_primary_key);
	UniqueConstraint(vector<std::string> columns, bool is_primary_key);
	UniqueConstraint(LogicalIndex index, std::string column_name, bool is_primary_key);
	~UniqueConstraint() override;

	//! The single column, or the invalid index for the named form.
	LogicalIndex index;
	vector<std::string> columns;
	bool is_primary_key;

public:
	bool IsPrimaryKey() const { return is_primary_key; }
	bool HasIndex() const { return index.IsValid(); }
	//! InternalException for the named form.
	LogicalIndex GetIndex() const;
	void SetIndex(LogicalIndex new_index) { index = new_index; }
	const vector<std::string> &GetColumnNames() const { return columns; }
	vector<std::string> &GetColumnNamesMutable() { return columns; }
	//! The single index, or every name resolved in the column list.
	vector<LogicalIndex> GetLogicalIndexes(const ColumnList &column_list) const;
	//! The name of the index that enforces the constraint: "PRIMARY" or
	//! "UNIQUE", "_", the table name, then "_" and each column name.
	std::string GetName(const std::string &table_name) const;

	std::string ToString() const override;
	unique_ptr<Constraint> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Constraint> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
