#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/pragma_statement.hpp"
#include "vellum/parser/statement/set_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<SQLStatement> Transformer::TransformPragma(PNPragmaStmt &stmt) {
	auto result = make_uniq<PragmaStatement>();
	auto &info = *result->info;
	info.name = stmt.name;
	for (auto cell = list_head(stmt.arguments); cell; cell = cell->next) {
		auto expression = TransformExpression(*static_cast<PNNode *>(cell->data));
		if (expression->GetExpressionType() == ExpressionType::COMPARE_EQUAL) {
			auto &comparison = expression->Cast<ComparisonExpression>();
			if (comparison.left->GetExpressionClass() != ExpressionClass::COLUMN_REF) {
				throw ParserException("Named parameter requires a column reference on the LHS");
			}
			auto key = comparison.left->GetName();
			// the first value given for a name wins
			if (info.named_parameters.find(key) == info.named_parameters.end()) {
				info.named_parameters.insert(std::make_pair(key, std::move(comparison.right)));
			}
		} else if (expression->GetExpressionClass() == ExpressionClass::COLUMN_REF) {
			// PRAGMA f(name) means the text 'name'
			auto &column = expression->Cast<ColumnRefExpression>();
			auto text = column.IsQualified() ? column.ToString() : column.GetColumnName();
			info.parameters.push_back(make_uniq<ConstantExpression>(Value(text)));
		} else {
			info.parameters.push_back(std::move(expression));
		}
	}
	switch (stmt.kind) {
	case 1: // PRAGMA name = value
		if (info.parameters.size() != 1) {
			throw ParserException("PRAGMA statement with assignment should contain exactly one parameter");
		}
		if (!info.named_parameters.empty()) {
			throw ParserException("PRAGMA statement with assignment cannot have named parameters");
		}
		if (!StringUtil::CIEquals(info.name, "table_info")) {
			// PRAGMA threads = 4 is SET threads = 4
			return make_uniq<SetVariableStatement>(info.name, std::move(info.parameters[0]), SetScope::AUTOMATIC);
		}
		return std::move(result);
	case 2: // PRAGMA name(arguments)
		return std::move(result);
	case 0: // PRAGMA name
		if (!info.parameters.empty() || !info.named_parameters.empty()) {
			throw InternalException("PRAGMA statement that is not a call or assignment cannot contain parameters");
		}
		return std::move(result);
	default:
		throw InternalException("Unknown pragma type");
	}
}

} // namespace vellum
