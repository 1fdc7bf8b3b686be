#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<CreateStatement> Transformer::TransformCreateView(PNViewStmt &node) {
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateViewInfo>();
	auto name = TransformQualifiedName(*node.view);
	info->catalog = name.catalog;
	info->schema = name.schema;
	info->view_name = name.name;
	info->temporary = node.view->persistence == PERSISTENCE_TEMPORARY;
	if (info->temporary && info->catalog.empty()) {
		info->catalog = "temp";
	}
	info->on_conflict = TransformOnConflict(node.on_conflict);
	info->query = TransformSelectStmt(*node.query, false);
	PivotEntryCheck("view");
	if (list_length(node.aliases) > 0) {
		for (auto cell = node.aliases->head; cell; cell = cell->next) {
			if (NodeTag(cell->data) != T_String) {
				throw NotImplementedException("View projection type");
			}
			info->aliases.emplace_back(ValueText(cell->data));
		}
		if (info->aliases.empty()) {
			throw ParserException("Need at least one column name in CREATE VIEW projection list");
		}
	}
	if (list_length(node.options) > 0) {
		throw NotImplementedException("VIEW options");
	}
	if (node.check_option != VIEW_CHECK_NONE) {
		throw NotImplementedException("VIEW CHECK options");
	}
	result->info = std::move(info);
	return result;
}

} // namespace vellum
