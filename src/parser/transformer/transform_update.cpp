#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/statement/delete_statement.hpp"
#include "vellum/parser/statement/update_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<UpdateStatement> Transformer::TransformUpdate(PNUpdateStmt &node) {
	auto result = make_uniq<UpdateStatement>();
	if (node.with_clause) {
		TransformCTE(*node.with_clause, result->cte_map);
	}
	result->table = TransformRangeVar(*node.target);
	if (node.from_clause) {
		result->from_table = TransformFrom(node.from_clause);
	}
	result->set_info = TransformUpdateSetInfo(node.set_list, node.where_clause);
	if (node.returning) {
		TransformExpressionList(*node.returning, result->returning_list);
	}
	return result;
}

unique_ptr<DeleteStatement> Transformer::TransformDelete(PNDeleteStmt &node) {
	auto result = make_uniq<DeleteStatement>();
	if (node.with_clause) {
		TransformCTE(*node.with_clause, result->cte_map);
	}
	result->condition = TransformExpression(optional_ptr<PNNode>(node.where_clause));
	result->table = TransformRangeVar(*node.target);
	for (auto cell = list_head(node.using_list); cell; cell = cell->next) {
		result->using_clauses.push_back(TransformTableRefNode(*static_cast<PNNode *>(cell->data)));
	}
	if (node.returning) {
		TransformExpressionList(*node.returning, result->returning_list);
	}
	return result;
}

} // namespace vellum
