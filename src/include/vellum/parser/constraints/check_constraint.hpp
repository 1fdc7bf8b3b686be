#pragma once

#include "vellum/parser/constraint.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

//! CHECK(expression) over the columns of a row.
class CheckConstraint : public Constraint {
public:
	static constexpr const ConstraintType TYPE = ConstraintType::CHECK;

	explicit CheckConstraint(unique_ptr<ParsedExpression> expression);
	~CheckConstraint() override;

	unique_ptr<ParsedExpression> expression;

public:
	std::string ToString() const override;
	unique_ptr<Constraint> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Constraint> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
