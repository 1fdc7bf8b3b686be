#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/call_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

BoundStatement Binder::Bind(CallStatement &stmt) {
	// CALL f(args) is SELECT * FROM f(args)
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<StarExpression>());
	auto function_ref = make_uniq<TableFunctionRef>();
	function_ref->function = std::move(stmt.function);
	node->from_table = std::move(function_ref);
	SelectStatement select_statement(std::move(node));

	auto result = Bind(select_statement);
	GetStatementProperties().allow_stream_result = false;
	return result;
}

} // namespace vellum
