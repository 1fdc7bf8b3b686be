// CALL, and CHECKPOINT (a call of the checkpoint functions).

#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/call_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<CallStatement> Transformer::TransformCheckpoint(PNCheckPointStmt &stmt) {
	vector<unique_ptr<ParsedExpression>> children;
	if (stmt.database) {
		children.push_back(make_uniq<ConstantExpression>(Value(stmt.database)));
	}
	auto result = make_uniq<CallStatement>();
	result->function = make_uniq<FunctionExpression>("system", "main", stmt.force ? "force_checkpoint" : "checkpoint",
	                                                 std::move(children));
	return result;
}

unique_ptr<CallStatement> Transformer::TransformCall(PNCallStmt &stmt) {
	auto result = make_uniq<CallStatement>();
	result->function = TransformFuncCall(*stmt.function_call);
	return result;
}

} // namespace vellum
