#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/statement_nodes.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

ColumnDefinition Transformer::TransformColumnDefinition(PNColumnDef &node) {
	if (node.default_expression || node.constraints) {
		throw NotImplementedException("Column defaults and constraints are not supported yet");
	}
	if (!node.type_name) {
		throw ParserException("Expected a type for column \"%s\"", std::string(node.name ? node.name : ""));
	}
	auto type = TransformTypeName(*reinterpret_cast<PNNode *>(node.type_name));
	if (node.collation) {
		if (type.id() != LogicalTypeId::VARCHAR) {
			throw ParserException("Only VARCHAR columns can have collations!");
		}
		std::string collation;
		for (auto cell = list_head(node.collation->collation_name); cell; cell = cell->next) {
			collation += (collation.empty() ? "" : ".") + std::string(ValueText(cell->data));
		}
		type = LogicalType::VARCHAR_COLLATION(collation);
	}
	return ColumnDefinition(node.name ? node.name : "", std::move(type));
}

} // namespace vellum
