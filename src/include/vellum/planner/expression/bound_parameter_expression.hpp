#pragma once

#include "vellum/common/serializer/serialization_data.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

namespace vellum {

//! A prepared-statement parameter. Every node of one identifier shares one BoundParameterData
//! with its copies and the prepared statement.
class BoundParameterExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_PARAMETER;

	//! UNKNOWN type and no shared data yet; the parameter map attaches it.
	explicit BoundParameterExpression(std::string identifier);
	//! For a plan being read back: joins the node to the data the set already holds for the
	//! identifier, or enters the given data into the set.
	BoundParameterExpression(bound_parameter_map_t &global_parameter_set, std::string identifier,
	                         LogicalType return_type, shared_ptr<BoundParameterData> parameter_data);

	std::string identifier;
	shared_ptr<BoundParameterData> parameter_data;

public:
	bool IsScalar() const override { return true; }
	bool HasParameter() const override { return true; }
	bool IsFoldable() const override { return false; }
	//! "$" and the identifier.
	std::string ToString() const override;
	//! The base hash XOR the string hash of the identifier's bytes.
	hash_t Hash() const override;
	//! Identifiers equal ignoring case; the shared data is not compared.
	bool Equals(const BaseExpression &other) const override;
	//! The same identifier and the same shared data.
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);

	//! Makes the parameter untyped: the node becomes SQLNULL and the shared data INVALID, so the
	//! statement binds again on its next execution. InternalException "BoundParameterExpression::
	//! Invalidate requires a parameter as input" for any other expression.
	static void Invalidate(Expression &expr);
	//! Invalidates every parameter in the tree.
	static void InvalidateRecursive(Expression &expr);
};

} // namespace vellum
