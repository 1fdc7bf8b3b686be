#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<TableRef> Transformer::TransformFrom(optional_ptr<PNList> from) {
	if (!from) {
		return make_uniq<EmptyTableRef>();
	}
	if (from->length == 1) {
		return TransformTableRefNode(*static_cast<PNNode *>(linitial(from.get())));
	}
	// a, b, c, d is ((a x b) x c) x d
	auto result = make_uniq<JoinRef>(JoinRefType::CROSS);
	result->is_implicit = true;
	idx_t count = 0;
	for (auto cell = from->head; cell; cell = cell->next) {
		auto reference = TransformTableRefNode(*static_cast<PNNode *>(cell->data));
		if (!result->left) {
			result->left = std::move(reference);
		} else if (!result->right) {
			result->right = std::move(reference);
		} else {
			auto join = make_uniq<JoinRef>(JoinRefType::CROSS);
			join->is_implicit = true;
			join->left = std::move(result);
			join->right = std::move(reference);
			result = std::move(join);
		}
		count++;
		StackCheck(count);
	}
	return std::move(result);
}

unique_ptr<TableRef> Transformer::TransformTableRefNode(PNNode &node) {
	auto guard = StackCheck();
	switch (node.type) {
	case T_RangeVar:
		return TransformRangeVar(reinterpret_cast<PNRangeVar &>(node));
	case T_JoinExpr:
		return TransformJoin(reinterpret_cast<PNJoinExpr &>(node));
	case T_RangeSubselect:
		return TransformRangeSubselect(reinterpret_cast<PNRangeSubselect &>(node));
	case T_RangeFunction:
		return TransformRangeFunction(reinterpret_cast<PNRangeFunction &>(node));
	case T_PNPivotExpr:
		throw NotImplementedException("PIVOT and UNPIVOT in FROM are not supported yet");
	default:
		throw NotImplementedException("From Type %d not supported", static_cast<int>(node.type));
	}
}

unique_ptr<TableRef> Transformer::TransformRangeVar(PNRangeVar &node) {
	auto result = make_uniq<BaseTableRef>();
	result->alias = TransformAlias(node.alias, result->column_name_alias);
	if (node.name) {
		result->table_name = node.name;
	}
	if (node.catalog) {
		result->catalog_name = node.catalog;
	}
	if (node.schema) {
		result->schema_name = node.schema;
	}
	if (node.at_clause) {
		result->at_clause = make_uniq<AtClause>(node.at_clause->unit, TransformExpression(*node.at_clause->expr));
	}
	result->sample = TransformSampleOptions(node.sample);
	SetQueryLocation(*result, node.location);
	return std::move(result);
}

QualifiedName Transformer::TransformQualifiedName(PNRangeVar &node) {
	QualifiedName result;
	result.catalog = node.catalog ? node.catalog : "";
	result.schema = node.schema ? node.schema : "";
	result.name = node.name ? node.name : "";
	return result;
}

unique_ptr<TableRef> Transformer::TransformRangeSubselect(PNRangeSubselect &node) {
	Transformer child(*this);
	auto subquery = child.TransformSelectStmt(*node.subquery);
	auto result = make_uniq<SubqueryRef>(std::move(subquery));
	result->alias = TransformAlias(node.alias, result->column_name_alias);
	result->sample = TransformSampleOptions(node.sample);
	return std::move(result);
}

unique_ptr<TableRef> Transformer::TransformRangeFunction(PNRangeFunction &node) {
	if (node.is_rows_from) {
		throw NotImplementedException("ROWS FROM() not implemented");
	}
	if (list_length(node.functions) != 1) {
		throw NotImplementedException("Need exactly one function");
	}
	// column definitions after the alias would give the result's names and
	// types, which the table function decides itself
	if (node.column_defs) {
		throw NotImplementedException("Explicit column definition not supported yet");
	}
	auto &pair = *static_cast<PNList *>(linitial(node.functions));
	auto call = static_cast<PNNode *>(linitial(&pair));
	auto result = make_uniq<TableFunctionRef>();
	if (node.ordinality) {
		result->with_ordinality = OrdinalityType::WITH_ORDINALITY;
	}
	switch (NodeTag(call)) {
	case T_FuncCall: {
		auto &function_call = reinterpret_cast<PNFuncCall &>(*call);
		result->function = TransformFuncCall(function_call);
		SetQueryLocation(*result, function_call.location);
		break;
	}
	case T_SQLValueFunction:
		throw InternalException("SQL value functions should not be emitted by the parser");
	default:
		throw ParserException("Not a function call or value function");
	}
	result->alias = TransformAlias(node.alias, result->column_name_alias);
	result->sample = TransformSampleOptions(node.sample);
	return std::move(result);
}

unique_ptr<TableRef> Transformer::TransformJoin(PNJoinExpr &node) {
	auto result = make_uniq<JoinRef>(JoinRefType::REGULAR);
	switch (node.join_type) {
	case JOIN_KIND_INNER:
		result->join_type = JoinType::INNER;
		break;
	case JOIN_KIND_LEFT:
		result->join_type = JoinType::LEFT;
		break;
	case JOIN_KIND_FULL:
		result->join_type = JoinType::FULL;
		break;
	case JOIN_KIND_RIGHT:
		result->join_type = JoinType::RIGHT;
		break;
	case JOIN_KIND_SEMI:
		result->join_type = JoinType::SEMI;
		break;
	case JOIN_KIND_ANTI:
		result->join_type = JoinType::ANTI;
		break;
	case JOIN_KIND_POSITIONAL:
		result->ref_type = JoinRefType::POSITIONAL;
		break;
	default:
		throw NotImplementedException("Join type %d not supported\n", static_cast<int>(node.join_type));
	}
	result->left = TransformTableRefNode(*node.left);
	result->right = TransformTableRefNode(*node.right);
	if (node.join_ref_type == JOIN_REFERENCE_NATURAL) {
		result->ref_type = JoinRefType::NATURAL;
	} else if (node.join_ref_type == JOIN_REFERENCE_ASOF) {
		result->ref_type = JoinRefType::ASOF;
	}
	SetQueryLocation(*result, node.location);
	if (node.using_list && node.using_list->length > 0) {
		// a parenthesised USING join keeps no alias: its columns are named by USING
		result->using_columns = TransformStringList(node.using_list);
		return std::move(result);
	}
	if (node.join_condition) {
		result->condition = TransformExpression(*node.join_condition);
	} else if (result->ref_type == JoinRefType::REGULAR) {
		result->ref_type = JoinRefType::CROSS;
	}
	if (!node.alias) {
		return std::move(result);
	}
	// an aliased join becomes SELECT * FROM the join, under the alias
	auto select = make_uniq<SelectNode>();
	select->select_list.push_back(make_uniq<StarExpression>());
	select->from_table = std::move(result);
	auto statement = make_uniq<SelectStatement>();
	statement->node = std::move(select);
	auto subquery = make_uniq<SubqueryRef>(std::move(statement));
	SetQueryLocation(*subquery, node.location);
	subquery->alias = TransformAlias(node.alias, subquery->column_name_alias);
	return std::move(subquery);
}

} // namespace vellum
