#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <functional>

namespace vellum {

class Expression;

//! Knows, for each bound expression class, which fields hold child expressions and in which
//! order; enumerates them, walks whole trees and finds the topmost expressions of a class.
//! Callbacks that receive a slot (the owning pointer holding a child) may replace the child in
//! place. Stateless; every operation is static.
class ExpressionIterator {
public:
	//! Every child slot, in the class's order; optional slots that are null are skipped, others
	//! are passed even when null. InternalException "ExpressionIterator used on unbound
	//! expression" for a parsed class, BOUND_LAMBDA, BOUND_EXPRESSION or BOUND_EXPANDED.
	static void EnumerateChildren(Expression &expression,
	                              const std::function<void(unique_ptr<Expression> &child)> &callback);
	//! The same, passing the child objects; a null child slot raises the null-pointer error.
	static void EnumerateChildren(Expression &expression, const std::function<void(Expression &child)> &callback);
	static void EnumerateChildren(const Expression &expression,
	                              const std::function<void(const Expression &child)> &callback);

	//! Pre-order walk of the whole tree; nothing for an empty slot.
	static void EnumerateExpression(unique_ptr<Expression> &expression,
	                                const std::function<void(Expression &child)> &callback);
	//! The same passing slots: after the callback the slot is read again, so the walk continues
	//! into a replacement.
	static void EnumerateExpression(unique_ptr<Expression> &expression,
	                                const std::function<void(unique_ptr<Expression> &child)> &callback);

	//! Calls the callback on the topmost expressions of the class only (it does not descend
	//! below a match).
	static void VisitExpressionClass(const Expression &expression, ExpressionClass expression_class,
	                                 const std::function<void(const Expression &child)> &callback);
	static void VisitExpressionClassMutable(unique_ptr<Expression> &expression, ExpressionClass expression_class,
	                                        const std::function<void(unique_ptr<Expression> &child)> &callback);
};

} // namespace vellum
