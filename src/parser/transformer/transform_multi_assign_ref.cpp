#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<ParsedExpression> Transformer::TransformMultiAssignRef(PNMultiAssignRef &node) {
	if (NodeTag(node.source) == T_FuncCall) {
		auto &call = *reinterpret_cast<PNFuncCall *>(node.source);
		auto last_name = ValueText(llast(call.function_name));
		if (StringUtil::CIEquals(last_name, "row")) {
			// (a, b) = (1, 2): each column takes its own element of the row
			int value_count = list_length(call.args);
			if (node.column_count < value_count || node.column_number > value_count) {
				throw ParserException("Could not perform assignment, expected %d values, got %d", node.column_count,
				                      value_count);
			}
			int position = node.column_number < 1 ? 0 : node.column_number - 1;
			return TransformExpression(optional_ptr<PNNode>(static_cast<PNNode *>(list_nth(call.args, position))));
		}
	}
	return TransformExpression(optional_ptr<PNNode>(node.source));
}

} // namespace vellum
