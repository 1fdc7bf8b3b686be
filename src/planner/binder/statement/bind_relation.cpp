#include "vellum/main/relation.hpp"
#include "vellum/parser/statement/relation_statement.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

BoundStatement Binder::Bind(RelationStatement &stmt) {
	return stmt.relation->Bind(*this);
}

} // namespace vellum
