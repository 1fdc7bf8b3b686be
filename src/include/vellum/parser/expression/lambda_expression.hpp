#pragma once

#include "vellum/common/enums/lambda_syntax_type.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! A lambda: parameters (`lhs`) and body (`expr`), in the arrow or the
//! keyword notation.
class LambdaExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::LAMBDA;

	//! Nothing set, SINGLE_ARROW_STORAGE; for readers of the persisted form.
	LambdaExpression();
	//! The arrow form.
	LambdaExpression(unique_ptr<ParsedExpression> lhs, unique_ptr<ParsedExpression> expr);
	//! The keyword form: one name gives a column reference, other counts a
	//! "row" function of column references.
	LambdaExpression(const vector<std::string> &named_parameters, unique_ptr<ParsedExpression> expr);

	LambdaSyntaxType syntax_type;
	unique_ptr<ParsedExpression> lhs;
	unique_ptr<ParsedExpression> expr;
	//! Working slot of the expression binder; never printed, compared,
	//! hashed, copied or persisted.
	unique_ptr<ParsedExpression> expr_copy;

public:
	std::string ToString() const override;
	//! The hashes of lhs and body alone.
	hash_t Hash() const override;
	//! Parameters and body equal; the notation is not compared.
	static bool Equal(const LambdaExpression &a, const LambdaExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
