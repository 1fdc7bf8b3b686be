#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

template <class T>
T &Required(T *pointer) {
	if (!pointer) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *pointer;
}

bool ReplaceListHolds(const StarExpression &star, const std::string &name) {
	return star.replace_list.find(name) != star.replace_list.end();
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformStarExpression(PNAStar &node) {
	auto result = make_uniq<StarExpression>(node.relation ? node.relation : "");
	for (auto cell = list_head(node.except_list); cell; cell = cell->next) {
		auto name = TransformQualifiedColumnName(Required(static_cast<PNList *>(cell->data)));
		if (result->exclude_list.find(name) != result->exclude_list.end()) {
			throw ParserException("Duplicate entry \"%s\" in EXCLUDE list", name.ToString());
		}
		result->exclude_list.insert(std::move(name));
	}
	for (auto cell = list_head(node.replace_list); cell; cell = cell->next) {
		auto &entry = Required(static_cast<PNList *>(cell->data));
		auto expression = TransformExpression(Required(static_cast<PNNode *>(linitial(&entry))));
		std::string name = ValueText(&Required(static_cast<PNValue *>(llast(&entry))));
		if (ReplaceListHolds(*result, name)) {
			throw ParserException("Duplicate entry \"%s\" in REPLACE list", name);
		}
		if (result->exclude_list.find(QualifiedColumnName(name)) != result->exclude_list.end()) {
			throw ParserException("Column \"%s\" cannot occur in both EXCLUDE and REPLACE list", name);
		}
		result->replace_list.insert(make_pair(name, std::move(expression)));
	}
	for (auto cell = list_head(node.rename_list); cell; cell = cell->next) {
		auto &entry = Required(static_cast<PNList *>(cell->data));
		auto name = TransformQualifiedColumnName(Required(static_cast<PNList *>(linitial(&entry))));
		std::string new_name = static_cast<const char *>(llast(&entry));
		if (result->rename_list.find(name) != result->rename_list.end()) {
			throw ParserException("Duplicate entry \"%s\" in RENAME list", name.ToString());
		}
		if (result->exclude_list.find(name) != result->exclude_list.end()) {
			throw ParserException("Column \"%s\" cannot occur in both EXCLUDE and RENAME list", name.ToString());
		}
		if (ReplaceListHolds(*result, name.column)) {
			throw ParserException("Column \"%s\" cannot occur in both REPLACE and RENAME list", name.ToString());
		}
		result->rename_list.insert(make_pair(std::move(name), std::move(new_name)));
	}
	if (node.expr) {
		result->expr = TransformExpression(*node.expr);
		if (StarExpression::IsStar(*result->expr)) {
			// COLUMNS(*) and COLUMNS(t.* EXCLUDE (...)): the inner star's lists are the star's own
			auto &inner = result->expr->Cast<StarExpression>();
			result->relation_name = inner.relation_name;
			result->exclude_list = std::move(inner.exclude_list);
			result->replace_list = std::move(inner.replace_list);
			result->rename_list = std::move(inner.rename_list);
			result->expr.reset();
		} else if (result->expr->type == ExpressionType::LAMBDA) {
			// COLUMNS(x -> ...) keeps the columns whose names pass the lambda
			vector<unique_ptr<ParsedExpression>> children;
			children.push_back(make_uniq<StarExpression>());
			children.push_back(std::move(result->expr));
			result->expr = make_uniq<FunctionExpression>("list_filter", std::move(children));
		}
	}
	result->columns = node.columns;
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

} // namespace vellum
