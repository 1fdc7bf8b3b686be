#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/statement_nodes.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

std::string Transformer::TransformCollation(optional_ptr<PNCollateClause> collate) {
	std::string collation;
	if (!collate) {
		return collation;
	}
	for (auto cell = list_head(collate->collation_name); cell; cell = cell->next) {
		if (NodeTag(cell->data) != T_String) {
			throw ParserException("Expected a string as collation type!");
		}
		collation += (collation.empty() ? "" : ".") + std::string(ValueText(cell->data));
	}
	return collation;
}

ColumnDefinition Transformer::TransformColumnDefinition(PNColumnDef &node) {
	std::string name = node.name ? node.name : "";
	bool is_generated = node.category == 1;
	LogicalType type;
	if (node.type_name) {
		type = TransformTypeName(*reinterpret_cast<PNNode *>(node.type_name));
	} else {
		type = is_generated ? LogicalType::ANY : LogicalType::UNKNOWN;
	}
	if (node.collation) {
		if (is_generated) {
			throw ParserException("Collations are not supported on generated columns");
		}
		if (type.id() != LogicalTypeId::VARCHAR) {
			throw ParserException("Only VARCHAR columns can have collations!");
		}
		type = LogicalType::VARCHAR_COLLATION(TransformCollation(node.collation));
	}
	return ColumnDefinition(std::move(name), std::move(type));
}

} // namespace vellum
