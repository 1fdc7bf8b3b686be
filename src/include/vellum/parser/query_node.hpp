#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/result_modifier.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Deserializer;
class ParsedExpression;
class Serializer;

//! The kind of a query node. Persisted by value: never renumber.
enum class QueryNodeType : uint8_t {
	SELECT_NODE = 1,
	SET_OPERATION_NODE = 2,
	BOUND_SUBQUERY_NODE = 3,
	RECURSIVE_CTE_NODE = 4,
	CTE_NODE = 5
};

template <>
const char *EnumUtil::ToChars<QueryNodeType>(QueryNodeType value);
template <>
QueryNodeType EnumUtil::FromString<QueryNodeType>(const char *value);

//! The body of a query: a SELECT block, a set operation or a CTE node, with
//! its result modifiers (applied in list order) and its WITH clause. Nodes own
//! their children; a tree belongs to one thread at a time.
class QueryNode {
public:
	explicit QueryNode(QueryNodeType type) : type(type) {}
	virtual ~QueryNode() = default;

	QueryNodeType type;
	vector<unique_ptr<ResultModifier>> modifiers;
	//! The WITH clause attached to this node.
	CommonTableExpressionMap cte_map;

public:
	virtual const vector<unique_ptr<ParsedExpression>> &GetSelectList() const = 0;
	virtual std::string ToString() const = 0;
	//! False for null; otherwise type, modifiers in order and WITH clauses
	//! equal. Every subclass calls it first.
	virtual bool Equals(const QueryNode *other) const;
	virtual unique_ptr<QueryNode> Copy() const = 0;
	//! Writes "type", "modifiers" and "cte_map"; subclasses add their own.
	virtual void Serialize(Serializer &serializer) const;
	//! Reads a node of any kind and rebuilds the CTE nodes of its WITH clause
	//! above it. Throws SerializationException "Unsupported type for
	//! deserialization of QueryNode!" for a kind without a reader.
	static unique_ptr<QueryNode> Deserialize(Deserializer &deserializer);

	//! Appends copies of the modifiers to other, and copies of the WITH clause
	//! entries into other's WITH clause.
	void CopyProperties(QueryNode &other) const;
	//! ORDER BY, LIMIT and OFFSET as SQL, in modifier order.
	std::string ResultModifiersToString() const;
	//! Appends a plain DISTINCT unless the last relevant modifier is one.
	void AddDistinct();

	//! Replaces the node by the chain of CTE nodes built from its WITH clause,
	//! the first entry outermost; nothing changes without a WITH clause.
	static void ExtractCTENodes(unique_ptr<QueryNode> &query_node);

	//! InternalException "Failed to cast query node to type - query node type
	//! mismatch" when the node is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

} // namespace vellum
