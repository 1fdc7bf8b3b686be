#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <functional>

namespace vellum {

class ParsedExpression;

//! Visits the children of parsed expression nodes, in the order each class
//! defines, read-only or with the right to replace a child in place.
class ParsedExpressionIterator {
public:
	//! NotImplementedException "Unimplemented expression class" for a class
	//! that has no parsed node.
	static void EnumerateChildren(const ParsedExpression &expression,
	                              const std::function<void(const ParsedExpression &child)> &callback);
	static void EnumerateChildren(ParsedExpression &expression,
	                              const std::function<void(unique_ptr<ParsedExpression> &child)> &callback);

	//! Calls the callback on every node of that class in the tree, the root
	//! included, parents before their children.
	static void VisitExpressionClass(const ParsedExpression &expression, ExpressionClass expression_class,
	                                 const std::function<void(const ParsedExpression &node)> &callback);
	//! Hands every node of that class to the callback, which may replace it,
	//! and walks the children of every other node; a node of the class is not
	//! descended into.
	static void VisitExpressionClassMutable(unique_ptr<ParsedExpression> &expression, ExpressionClass expression_class,
	                                        const std::function<void(unique_ptr<ParsedExpression> &node)> &callback);
};

} // namespace vellum
