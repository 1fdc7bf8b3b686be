#include "vellum/parser/statement/relation_statement.hpp"

namespace vellum {

RelationStatement::RelationStatement(shared_ptr<Relation> relation_p)
    : SQLStatement(TYPE), relation(std::move(relation_p)) {
	query_text = relation->GetQuery();
}

RelationStatement::~RelationStatement() = default;

RelationStatement::RelationStatement(const RelationStatement &other) : SQLStatement(other), relation(other.relation) {}

std::string RelationStatement::ToString() const {
	return relation->ToString();
}

unique_ptr<SQLStatement> RelationStatement::Copy() const {
	return unique_ptr<SQLStatement>(new RelationStatement(*this));
}

} // namespace vellum
