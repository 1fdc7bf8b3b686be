#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/base_expression.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! One node of the scalar-expression tree of a parsed statement. Nodes own
//! their children exclusively; a second use of a subtree is made with Copy.
//! Printing a node gives SQL text that the catalog stores for defaults,
//! generated columns, CHECK constraints, views and macros. A tree belongs to
//! one thread at a time.
class ParsedExpression : public BaseExpression {
public:
	ParsedExpression(ExpressionType type, ExpressionClass expression_class);
	~ParsedExpression() override;

public:
	// The predicates ask the children (as ParsedExpressionIterator visits them):
	// any child for the first four, every child for IsScalar.
	bool IsAggregate() const override;
	bool IsWindow() const override;
	bool HasSubquery() const override;
	bool IsScalar() const override;
	bool HasParameter() const override;

	//! The integer hash of the type, XOR the hash of every child.
	hash_t Hash() const override;
	//! Type and class equal, then the class's own comparison. Throws
	//! SerializationException "Unsupported type for expression comparison!"
	//! for a class without one (LAMBDA_REF among them).
	bool Equals(const BaseExpression &other) const override;

	//! A deep copy that keeps type, class, alias and location.
	virtual unique_ptr<ParsedExpression> Copy() const = 0;

	//! Writes the common properties ("class", "type", "alias",
	//! "query_location"); every subclass adds its own after them.
	virtual void Serialize(Serializer &serializer) const;
	//! Reads one whole expression of any class. Throws SerializationException
	//! "Unsupported type for deserialization of ParsedExpression!" for a class
	//! without a reader.
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);

	//! Copies type, class, alias and location into other.
	void CopyProperties(ParsedExpression &other) const;

	//! The same pointer (two nulls included), or both present and equal.
	static bool Equals(const unique_ptr<ParsedExpression> &left, const unique_ptr<ParsedExpression> &right);
	//! Equal lengths and pairwise Equals in order.
	static bool ListEquals(const vector<unique_ptr<ParsedExpression>> &left,
	                       const vector<unique_ptr<ParsedExpression>> &right);
	//! Deep copies of every element, in order.
	static vector<unique_ptr<ParsedExpression>> CopyList(const vector<unique_ptr<ParsedExpression>> &list);
};

} // namespace vellum
