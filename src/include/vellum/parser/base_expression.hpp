#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

//! The root of parsed and bound expressions: what a node computes (`type`),
//! its concrete class, its alias and where it stood in the SQL text. Alias and
//! location never take part in equality or hashing.
class BaseExpression {
public:
	BaseExpression(ExpressionType type, ExpressionClass expression_class)
	    : type(type), expression_class(expression_class) {}
	virtual ~BaseExpression() = default;

	//! What the node computes.
	ExpressionType type;
	//! The concrete class of the node.
	ExpressionClass expression_class;
	//! Empty when the node has no alias.
	std::string alias;
	//! The offset of the node in the SQL text; unset when unknown.
	optional_idx query_location;

public:
	ExpressionType GetExpressionType() const { return type; }
	ExpressionClass GetExpressionClass() const { return expression_class; }

	virtual bool IsAggregate() const = 0;
	virtual bool IsWindow() const = 0;
	virtual bool HasSubquery() const = 0;
	virtual bool IsScalar() const = 0;
	virtual bool HasParameter() const = 0;
	//! The alias when there is one, else the SQL text.
	virtual std::string GetName() const;
	//! The node as SQL text; never includes the alias.
	virtual std::string ToString() const = 0;
	virtual hash_t Hash() const = 0;
	//! True when type and class are equal; subclasses compare their fields.
	virtual bool Equals(const BaseExpression &other) const;
	virtual void Verify() const {}

	//! Writes ToString() through the printer.
	void Print() const;

	//! InternalException "Failed to cast expression to type - expression type
	//! mismatch" when the node is not of the class.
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

protected:
	[[noreturn]] static void ThrowCastMismatch();
};

} // namespace vellum
