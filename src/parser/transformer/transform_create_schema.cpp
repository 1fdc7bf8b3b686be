#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<CreateStatement> Transformer::TransformCreateSchema(PNCreateSchemaStmt &node) {
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateSchemaInfo>();
	info->catalog = node.catalog ? node.catalog : "";
	info->schema = node.schema;
	info->on_conflict = TransformOnConflict(node.on_conflict);
	if (list_length(node.elements) > 0) {
		throw NotImplementedException("Schema element not supported yet!");
	}
	result->info = std::move(info);
	return result;
}

} // namespace vellum
