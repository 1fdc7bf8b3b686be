#pragma once

#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A column of an operator below, named by its binding; `depth` is 0 for a column of the query
//! level being bound and n for a column n levels further out (a correlated column).
class BoundColumnRefExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_COLUMN_REF;

	BoundColumnRefExpression(std::string alias, LogicalType type, ColumnBinding binding, idx_t depth = 0);
	BoundColumnRefExpression(LogicalType type, ColumnBinding binding, idx_t depth = 0);

	ColumnBinding binding;
	idx_t depth;

public:
	bool IsScalar() const override { return false; }
	bool IsFoldable() const override { return false; }
	//! The alias, or "#[table.column]".
	std::string ToString() const override;
	hash_t Hash() const override;
	bool Equals(const BaseExpression &other) const override;
	//! Alias, type, binding and depth; the query location is not carried.
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
