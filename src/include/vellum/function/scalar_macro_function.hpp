#pragma once

#include "vellum/function/macro_function.hpp"

namespace vellum {

//! A macro whose body is an expression.
class ScalarMacroFunction : public MacroFunction {
public:
	ScalarMacroFunction();
	explicit ScalarMacroFunction(unique_ptr<ParsedExpression> expression);
	~ScalarMacroFunction() override;

	unique_ptr<ParsedExpression> expression;

public:
	unique_ptr<MacroFunction> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<MacroFunction> Deserialize(Deserializer &deserializer);
	std::string ToSQL() const override;
};

} // namespace vellum
