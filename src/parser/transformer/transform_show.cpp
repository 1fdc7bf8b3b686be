// SHOW, DESCRIBE and SUMMARIZE: a SELECT * over a reference that describes its input.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/show_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

unique_ptr<SelectNode> SelectStarFrom(unique_ptr<TableRef> from) {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<StarExpression>());
	node->from_table = std::move(from);
	return node;
}

} // namespace

unique_ptr<QueryNode> Transformer::TransformShow(PNVariableShowStmt &stmt) {
	auto show_ref = make_uniq<ShowRef>();
	if (stmt.name) {
		if (std::string(stmt.name) == "__show_tables_from_database") {
			show_ref->show_type = ShowType::SHOW_FROM;
			auto name = TransformQualifiedName(*stmt.relation);
			if (!name.catalog.empty()) {
				throw ParserException("Expected \"SHOW TABLES FROM database\", \"SHOW TABLES FROM schema\", or "
				                      "\"SHOW TABLES FROM database.schema\"");
			}
			if (!name.schema.empty()) {
				show_ref->catalog_name = name.schema;
			}
			show_ref->schema_name = name.name;
		} else {
			show_ref->table_name = stmt.name;
		}
	} else if (stmt.relation && !stmt.relation->schema) {
		// SHOW TABLES, SHOW DATABASES and SHOW VARIABLES are listings, not tables
		auto name = StringUtil::Lower(stmt.relation->name);
		if (name == "databases" || name == "tables" || name == "variables") {
			show_ref->table_name = "\"" + name + "\"";
		}
	}
	if (show_ref->table_name.empty() && show_ref->show_type != ShowType::SHOW_FROM) {
		// DESCRIBE t describes SELECT * FROM t
		show_ref->query = SelectStarFrom(TransformRangeVar(*stmt.relation));
	}
	if (show_ref->show_type == ShowType::DESCRIBE && stmt.is_summary) {
		show_ref->show_type = ShowType::SUMMARY;
	}
	return SelectStarFrom(std::move(show_ref));
}

unique_ptr<QueryNode> Transformer::TransformShowSelect(PNVariableShowSelectStmt &stmt) {
	auto show_ref = make_uniq<ShowRef>();
	show_ref->show_type = stmt.is_summary ? ShowType::SUMMARY : ShowType::DESCRIBE;
	show_ref->query = TransformSelectNode(*stmt.query, true);
	return SelectStarFrom(std::move(show_ref));
}

unique_ptr<SelectStatement> Transformer::TransformShowStmt(PNVariableShowStmt &stmt) {
	auto result = make_uniq<SelectStatement>();
	result->node = TransformShow(stmt);
	return result;
}

unique_ptr<SelectStatement> Transformer::TransformShowSelectStmt(PNVariableShowSelectStmt &stmt) {
	auto result = make_uniq<SelectStatement>();
	result->node = TransformShowSelect(stmt);
	return result;
}

} // namespace vellum
