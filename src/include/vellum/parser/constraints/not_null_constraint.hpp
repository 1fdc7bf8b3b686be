#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/parser/constraint.hpp"

namespace vellum {

//! NOT NULL on one column, given by its logical index.
class NotNullConstraint : public Constraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::NOT_NULL;

	explicit NotNullConstraint(LogicalIndex index);
	~NotNullConstraint() override;

	LogicalIndex index;

public:
	//! "NOT NULL": the column is printed with its own definition.
	std::string ToString() const override;
	unique_ptr<Constraint> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Constraint> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
