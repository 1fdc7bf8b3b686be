#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/main/relation.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! A statement that runs a relation of the relation API.
class RelationStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::RELATION_STATEMENT;

	//! InternalException "Attempted to dereference shared_ptr that is NULL!" for a null relation;
	//! the statement's text is the relation's query.
	explicit RelationStatement(shared_ptr<Relation> relation);
	~RelationStatement() override;

	//! Shared with every copy of the statement.
	shared_ptr<Relation> relation;

public:
	//! The relation's tree rendering.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	RelationStatement(const RelationStatement &other);
};

} // namespace vellum
