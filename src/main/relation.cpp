#include "vellum/main/relation.hpp"

#include "vellum/parser/query_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

Relation::Relation() = default;

Relation::~Relation() = default;

BoundStatement Relation::Bind(Binder &binder) {
	SelectStatement statement(GetQueryNode());
	return binder.Bind(static_cast<SQLStatement &>(statement));
}

std::string Relation::GetQuery() {
	return GetQueryNode()->ToString();
}

std::string Relation::ToString() {
	return ToString(0);
}

} // namespace vellum
