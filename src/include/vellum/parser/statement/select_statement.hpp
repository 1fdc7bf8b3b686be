#pragma once

#include "vellum/parser/query_node.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! A SELECT statement: one query-node tree. Also the form in which a query is
//! embedded in subqueries, CTEs, views and CREATE TABLE ... AS.
class SelectStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::SELECT_STATEMENT;

	SelectStatement();
	explicit SelectStatement(unique_ptr<QueryNode> node);
	~SelectStatement() override;

	unique_ptr<QueryNode> node;

protected:
	//! The base fields, and a deep copy of the node.
	SelectStatement(const SelectStatement &other);

public:
	//! The node's text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;
	//! The same as Copy, typed.
	unique_ptr<SelectStatement> CopySelect() const;
	//! False for another statement type; otherwise the nodes' Equals. The
	//! location, text and parameters are not compared.
	bool Equals(const SQLStatement &other) const;

	//! Writes "node" and "named_param_map" only.
	void Serialize(Serializer &serializer) const;
	static unique_ptr<SelectStatement> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
