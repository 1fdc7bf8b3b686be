#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/result_modifier.hpp"

#include <string>

namespace vellum {

//! A function or aggregate call, or an operator application (a + b, -x).
//! The name is stored in lower case.
class FunctionExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::FUNCTION;

	//! Everything empty, no order modifier; for readers of the persisted form.
	FunctionExpression();
	FunctionExpression(std::string catalog, std::string schema, const std::string &function_name,
	                   vector<unique_ptr<ParsedExpression>> children, unique_ptr<ParsedExpression> filter,
	                   unique_ptr<OrderModifier> order_bys = nullptr, bool distinct = false, bool is_operator = false,
	                   bool export_state = false);
	FunctionExpression(const std::string &function_name, vector<unique_ptr<ParsedExpression>> children,
	                   unique_ptr<ParsedExpression> filter, unique_ptr<OrderModifier> order_bys = nullptr,
	                   bool distinct = false, bool is_operator = false, bool export_state = false);
	//! A call without filter and ordering.
	FunctionExpression(std::string catalog, std::string schema, const std::string &function_name,
	                   vector<unique_ptr<ParsedExpression>> children, bool distinct = false, bool is_operator = false);
	FunctionExpression(const std::string &function_name, vector<unique_ptr<ParsedExpression>> children,
	                   bool distinct = false, bool is_operator = false);

	std::string catalog;
	std::string schema;
	std::string function_name;
	//! Renders as an operator: -(x), (a + b).
	bool is_operator;
	vector<unique_ptr<ParsedExpression>> children;
	bool distinct;
	//! FILTER (WHERE ...); may be null.
	unique_ptr<ParsedExpression> filter;
	//! ORDER BY inside the call; never null after the constructors that take
	//! arguments, possibly empty.
	unique_ptr<OrderModifier> order_bys;
	//! EXPORT_STATE: the aggregate hands out its state.
	bool export_state;

public:
	std::string ToString() const override;
	hash_t Hash() const override;
	static bool Equal(const FunctionExpression &a, const FunctionExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
