#pragma once

#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! A reference to a lambda parameter, made only while a lambda body is
//! bound: it cannot be printed, copied or compared.
class LambdaRefExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::LAMBDA_REF;

	//! The alias becomes the column name.
	LambdaRefExpression(idx_t lambda_idx, std::string column_name);

	//! Position of the lambda's binding among the binder's lambda bindings.
	idx_t lambda_idx;
	std::string column_name;

public:
	//! InternalException: the node is transient.
	bool IsScalar() const override;
	std::string GetName() const override;
	//! InternalException: the node is transient.
	std::string ToString() const override;
	hash_t Hash() const override;
	//! InternalException: the node is transient.
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
