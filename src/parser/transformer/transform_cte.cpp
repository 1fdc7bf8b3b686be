#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/query_node/recursive_cte_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<SelectStatement> Transformer::TransformRecursiveCTE(PNCommonTableExpr &cte,
                                                               CommonTableExpressionInfo &info) {
	auto &body = *reinterpret_cast<PNSelectStmt *>(cte.query);
	auto result = make_uniq<SelectStatement>();
	if (body.set_kind != SET_OPERATION_UNION) {
		// only a UNION can refer to itself: anything else is a plain CTE
		result->node = TransformSelectNode(*cte.query);
		return result;
	}
	auto node = make_uniq<RecursiveCTENode>();
	node->cte_name = cte.name;
	node->union_all = body.set_all;
	if (body.with) {
		TransformCTE(*body.with, node->cte_map);
	}
	node->left = TransformSelectNode(reinterpret_cast<PNNode &>(*body.left));
	node->right = TransformSelectNode(reinterpret_cast<PNNode &>(*body.right));
	node->aliases = info.aliases;
	for (auto &key : info.key_targets) {
		node->key_targets.push_back(key->Copy());
	}
	if (body.limit_expr || body.offset_expr) {
		throw ParserException("LIMIT or OFFSET in a recursive query is not allowed");
	}
	if (body.sort_list) {
		throw ParserException("ORDER BY in a recursive query is not allowed");
	}
	result->node = std::move(node);
	return result;
}

void Transformer::ExtractCTEsRecursive(CommonTableExpressionMap &cte_map) {
	for (auto transformer = this; transformer; transformer = transformer->parent.get()) {
		for (auto stored : transformer->stored_cte_maps) {
			for (auto &entry : stored->map) {
				if (!cte_map.map.contains(entry.first)) {
					cte_map.map.insert(entry.first, entry.second->Copy());
				}
			}
		}
	}
}

void Transformer::TransformCTE(PNWithClause &with, CommonTableExpressionMap &cte_map) {
	stored_cte_maps.push_back(&cte_map);
	for (auto cell = list_head(with.ctes); cell; cell = cell->next) {
		if (!cell->data) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		auto &cte = *static_cast<PNCommonTableExpr *>(cell->data);
		auto info = make_uniq<CommonTableExpressionInfo>();
		// without USING KEY the grammar leaves a list holding one null
		if (cte.key_list && linitial(cte.key_list)) {
			TransformExpressionList(*cte.key_list, info->key_targets);
		}
		for (auto &alias : TransformStringList(cte.column_names)) {
			info->aliases.push_back(alias);
		}
		if (!cte.query || cte.query->type != T_SelectStmt) {
			throw NotImplementedException("A CTE needs a SELECT");
		}
		if (cte.recursive || with.recursive) {
			info->query = TransformRecursiveCTE(cte, *info);
		} else {
			Transformer child(*this);
			info->query = child.TransformSelectStmt(*cte.query);
		}
		if (cte_map.map.contains(cte.name)) {
			throw ParserException("Duplicate CTE name \"%s\"", std::string(cte.name));
		}
		switch (cte.materialized) {
		case CTE_HINT_ALWAYS:
			info->materialized = CTEMaterialize::CTE_MATERIALIZE_ALWAYS;
			break;
		case CTE_HINT_NEVER:
			info->materialized = CTEMaterialize::CTE_MATERIALIZE_NEVER;
			break;
		default:
			info->materialized = CTEMaterialize::CTE_MATERIALIZE_DEFAULT;
			break;
		}
		cte_map.map.insert(cte.name, std::move(info));
	}
}

} // namespace vellum
