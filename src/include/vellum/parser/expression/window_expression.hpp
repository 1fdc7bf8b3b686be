#pragma once

#include "vellum/common/enums/window_boundary.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/result_modifier.hpp"

#include <string>

namespace vellum {

//! A window function call with its OVER clause; the window function is `type`
//! (one of the WINDOW_ expression types).
class WindowExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::WINDOW;

	//! The empty node of the type, unchecked; for readers of the persisted form.
	explicit WindowExpression(ExpressionType type);
	//! NotImplementedException "Window aggregate type %s not supported" for a
	//! type that is no window function. The name is stored in lower case.
	WindowExpression(ExpressionType type, std::string catalog, std::string schema, const std::string &function_name);

	std::string catalog;
	std::string schema;
	std::string function_name;
	//! The function's arguments.
	vector<unique_ptr<ParsedExpression>> children;
	//! PARTITION BY.
	vector<unique_ptr<ParsedExpression>> partitions;
	//! The window's ORDER BY.
	vector<OrderByNode> orders;
	//! FILTER (WHERE ...); may be null.
	unique_ptr<ParsedExpression> filter_expr;
	bool ignore_nulls = false;
	bool distinct = false;
	WindowBoundary start = WindowBoundary::INVALID;
	WindowBoundary end = WindowBoundary::INVALID;
	WindowExcludeMode exclude_clause = WindowExcludeMode::NO_OTHER;
	unique_ptr<ParsedExpression> start_expr;
	unique_ptr<ParsedExpression> end_expr;
	//! The offset argument of lead and lag.
	unique_ptr<ParsedExpression> offset_expr;
	//! The default-value argument of lead and lag.
	unique_ptr<ParsedExpression> default_expr;
	//! ORDER BY inside the argument list.
	vector<OrderByNode> arg_orders;

public:
	bool IsWindow() const override { return true; }
	std::string ToString() const override;
	static bool Equal(const WindowExpression &a, const WindowExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	//! The window type of a lower-case function name; WINDOW_AGGREGATE for
	//! any name that is no window function.
	static ExpressionType WindowToExpressionType(const std::string &name);

	void Serialize(Serializer &serializer) const override;
	//! Takes its type from the enum context that ParsedExpression::Deserialize pushes.
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
