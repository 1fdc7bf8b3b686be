#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

[[noreturn]] void ThrowMissingElement() {
	throw InternalException("Attempting to dereference an optional pointer that is not set");
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformColumnRef(PNColumnRef &node) {
	auto head = list_head(node.fields);
	if (!head || !head->data) {
		ThrowMissingElement();
	}
	switch (NodeTag(head->data)) {
	case TAStar:
		return TransformStarExpression(*static_cast<PNAStar *>(head->data));
	case T_String: {
		if (list_length(node.fields) < 1) {
			throw InternalException("Unexpected field length");
		}
		// all parts stay in their order: which is table, column or field is the binder's call
		vector<std::string> names;
		for (auto cell = head; cell; cell = cell->next) {
			if (!cell->data) {
				ThrowMissingElement();
			}
			if (NodeTag(cell->data) != T_String) {
				throw NotImplementedException("ColumnRef not implemented!");
			}
			names.emplace_back(ValueText(cell->data));
		}
		auto result = make_uniq<ColumnRefExpression>(std::move(names));
		SetQueryLocation(*result, node.location);
		return std::move(result);
	}
	default:
		throw NotImplementedException("ColumnRef not implemented!");
	}
}

unique_ptr<ParsedExpression> Transformer::TransformPositionalReference(PNPositionalReference &node) {
	if (node.position <= 0) {
		throw ParserException("Positional reference node needs to be >= 1");
	}
	auto result = make_uniq<PositionalReferenceExpression>(static_cast<idx_t>(node.position));
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

QualifiedColumnName TransformQualifiedColumnName(PNList &list) {
	vector<std::string> parts;
	for (auto cell = list.head; cell; cell = cell->next) {
		if (!cell->data) {
			ThrowMissingElement();
		}
		parts.emplace_back(ValueText(cell->data));
	}
	switch (parts.size()) {
	case 1:
		return QualifiedColumnName(parts[0]);
	case 2:
		return QualifiedColumnName(parts[0], parts[1]);
	case 3:
		return QualifiedColumnName(std::string(), parts[0], parts[1], parts[2]);
	case 4:
		return QualifiedColumnName(parts[0], parts[1], parts[2], parts[3]);
	default:
		throw ParserException("Qualified column name must have between 1 and 4 elements");
	}
}

} // namespace vellum
