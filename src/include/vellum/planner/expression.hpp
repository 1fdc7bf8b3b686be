#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/base_expression.hpp"

#include <string>

namespace vellum {

class BaseStatistics;
class Deserializer;
class Serializer;

//! A bound, typed expression: one node of the tree the binders produce and the optimizer,
//! the physical planner and the executor consume. Every node is owned by its parent node or
//! by the operator that holds the tree, and a tree belongs to one thread at a time.
//!
//! The structural questions (aggregate? scalar? foldable? ...) are decided over the direct
//! children that ExpressionIterator enumerates for the node's class, so the answer covers the
//! whole subtree; subclasses override them where their own kind decides.
class Expression : public BaseExpression {
public:
	Expression(ExpressionType type, ExpressionClass expression_class, LogicalType return_type);
	~Expression() override;

	//! The type of the expression's result.
	LogicalType return_type;
	//! Statistics of the result that the executor checks every result vector against; null
	//! unless statistics propagation attached them.
	unique_ptr<BaseStatistics> verification_stats;

public:
	// Any child says true.
	bool IsAggregate() const override;
	bool IsWindow() const override;
	bool HasSubquery() const override;
	bool HasParameter() const override;
	virtual bool IsVolatile() const;
	virtual bool CanThrow() const;
	// Every child says true (true without children).
	bool IsScalar() const override;
	virtual bool IsConsistent() const;
	virtual bool IsFoldable() const;
	//! False for the NULL tests, DISTINCT FROM comparisons, AND, OR, CASE and COALESCE;
	//! otherwise whether every child propagates NULL values.
	virtual bool PropagatesNullValues() const;

	//! The integer hash of the type, XOR the hash of the return type, XOR the hash of every
	//! child: independent of the order of the children.
	hash_t Hash() const override;
	//! Type, class and return type equal; alias and query location never count.
	bool Equals(const BaseExpression &other) const override;

	//! An owned deep copy.
	virtual unique_ptr<Expression> Copy() const = 0;

	//! Writes "expression_class", "type", "alias" and "query_location"; subclasses then
	//! write their own properties from 200 on.
	virtual void Serialize(Serializer &serializer) const;
	//! Reads one whole expression of any class. SerializationException "Unsupported type for
	//! deserialization of Expression!" for a class without a reader.
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);

	//! Copies type, class, alias, return type and query location into other.
	void CopyProperties(Expression &other) const;

	//! The same object or both null; false when exactly one is null; else Equals.
	static bool Equals(const unique_ptr<Expression> &left, const unique_ptr<Expression> &right);
	static bool Equals(const Expression &left, const Expression &right) { return left.Equals(right); }
	//! Equal lengths and pairwise Equals in order.
	static bool ListEquals(const vector<unique_ptr<Expression>> &left, const vector<unique_ptr<Expression>> &right);
	//! Equal lengths and the same expressions with the same multiplicities in any order.
	static bool SetEquals(const vector<unique_ptr<Expression>> &left, const vector<unique_ptr<Expression>> &right);
	//! Copies of every element, in order; null elements stay null.
	static vector<unique_ptr<Expression>> CopyList(const vector<unique_ptr<Expression>> &list);
	//! A copy, or null for null.
	static unique_ptr<Expression> CopyOrNull(const unique_ptr<Expression> &expr);
};

} // namespace vellum
