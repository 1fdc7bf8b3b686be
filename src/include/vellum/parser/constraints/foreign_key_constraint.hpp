#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/constraint.hpp"

#include <string>

namespace vellum {

//! The relationship a foreign key describes, from the side that holds it.
struct ForeignKeyInfo {
	ForeignKeyType fk_type = ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE;
	//! The schema of the other table; may be empty.
	std::string schema;
	//! The other table.
	std::string table;
	//! Physical positions of the primary-key columns, filled when bound.
	vector<PhysicalIndex> pk_keys;
	//! Physical positions of the foreign-key columns, filled when bound.
	vector<PhysicalIndex> fk_keys;
};

//! FOREIGN KEY (fk_columns) REFERENCES table (pk_columns), held by the
//! referencing table and, as a record of the reference, by the referenced one.
class ForeignKeyConstraint : public Constraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::FOREIGN_KEY;

	ForeignKeyConstraint();
	ForeignKeyConstraint(vector<std::string> pk_columns, vector<std::string> fk_columns, ForeignKeyInfo info);
	~ForeignKeyConstraint() override;

	vector<std::string> pk_columns;
	vector<std::string> fk_columns;
	ForeignKeyInfo info;

public:
	//! The text of the referencing side; empty for the other two kinds.
	std::string ToString() const override;
	unique_ptr<Constraint> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Constraint> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
