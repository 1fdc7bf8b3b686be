#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

//! A bound, typed expression: one node of the tree the binders produce, owned by its parent
//! node or by the operator that holds the tree.
//!
//! So far the node carries what function binding and cast error reporting read; its
//! identity, rendering and serialization come with expression binding.
class Expression {
public:
	//! A node of no particular kind (INVALID type and class) of the given type.
	Expression() = default;
	explicit Expression(LogicalType return_type_p) : return_type(std::move(return_type_p)) {
	}
	Expression(ExpressionType type, ExpressionClass expression_class, LogicalType return_type);
	virtual ~Expression();

	//! What the node computes.
	ExpressionType type = ExpressionType::INVALID;
	//! Which subclass the node is.
	ExpressionClass expression_class = ExpressionClass::INVALID;
	//! The name the query gave the expression, or empty.
	std::string alias;
	//! Byte offset of the expression in the query text; unset when not recorded.
	optional_idx query_location;
	//! The type of the expression's result.
	LogicalType return_type;

public:
	//! Whether the expression can be evaluated to a constant while binding. A node without
	//! children is foldable unless its class says otherwise.
	virtual bool IsFoldable() const;
	//! An owned deep copy, header properties included. Throws InternalException for a node
	//! that cannot be copied.
	virtual unique_ptr<Expression> Copy() const;

	//! Copies type, class, alias, query location and return type into `other`.
	void CopyProperties(Expression &other) const;

	//! The node as its subclass. Throws InternalException "Failed to cast expression to type -
	//! expression type mismatch" when the class differs.
	template <class TARGET>
	TARGET &Cast() {
		if (expression_class != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (expression_class != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

} // namespace vellum
