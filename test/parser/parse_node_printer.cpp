#include "parse_node_printer.hpp"

#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/raw_parser.hpp"
#include "vellum/parser/grammar/statement_nodes.hpp"

#include <string>

namespace vellum {

using namespace vellum_grammar; // NOLINT: a printer of parse nodes

namespace {

std::string Print(const void *node);

std::string PrintList(const PNList *list, const char *separator = ", ") {
	std::string result;
	for (auto cell = list_head(list); cell; cell = cell->next) {
		if (cell != list->head) {
			result += separator;
		}
		result += Print(cell->data);
	}
	return result;
}

std::string Bracketed(const PNList *list) {
	return "[" + PrintList(list) + "]";
}

//! The texts of a list of string values joined by dots.
std::string DottedNames(const PNList *list) {
	return PrintList(list, ".");
}

std::string PrintValue(const PNValue &value) {
	switch (value.type) {
	case T_Integer:
		return std::to_string(value.value.integer);
	case T_Float:
	case T_BitString:
		return value.value.text;
	case T_String:
		return "'" + std::string(value.value.text) + "'";
	case T_Null:
		return "NULL";
	default:
		return "<value?>";
	}
}

const char *KindName(PNAExpr_Kind kind) {
	switch (kind) {
	case AEXPR_KIND_OPERATOR:
		return "";
	case AEXPR_KIND_OPERATOR_ANY:
		return "ANY";
	case AEXPR_KIND_OPERATOR_ALL:
		return "ALL";
	case AEXPR_KIND_IS_DISTINCT:
		return "DISTINCT";
	case AEXPR_KIND_IS_NOT_DISTINCT:
		return "NOT DISTINCT";
	case AEXPR_KIND_NULLIF:
		return "NULLIF";
	case AEXPR_KIND_IS_OF:
		return "OF";
	case AEXPR_KIND_IN_LIST:
		return "IN";
	case AEXPR_KIND_LIKE:
		return "LIKE";
	case AEXPR_KIND_ILIKE:
		return "ILIKE";
	case AEXPR_KIND_GLOB:
		return "GLOB";
	case AEXPR_KIND_SIMILAR_TO:
		return "SIMILAR";
	case AEXPR_KIND_BETWEEN:
		return "BETWEEN";
	case AEXPR_KIND_NOT_BETWEEN:
		return "NOT BETWEEN";
	case AEXPR_KIND_BETWEEN_SYMMETRIC:
		return "BETWEEN SYMMETRIC";
	case AEXPR_KIND_NOT_BETWEEN_SYMMETRIC:
		return "NOT BETWEEN SYMMETRIC";
	default:
		return "?";
	}
}

std::string PrintAExpr(const PNAExpr &expr) {
	std::string result = std::string(KindName(expr.kind)) + "(";
	if (expr.left_operand) {
		result += Print(expr.left_operand) + " ";
	}
	result += DottedNames(expr.name);
	if (expr.right_operand) {
		result += " " + Print(expr.right_operand);
	}
	return result + ")";
}

std::string PrintSort(const PNSortBy &sort) {
	std::string result = Print(sort.node);
	if (sort.direction == SORT_DIRECTION_ASCENDING) {
		result += " ASC";
	} else if (sort.direction == SORT_DIRECTION_DESCENDING) {
		result += " DESC";
	} else if (sort.direction == SORT_DIRECTION_USING) {
		result += " USING " + DottedNames(sort.using_operator);
	}
	if (sort.nulls == SORT_NULLS_FIRST) {
		result += " NULLS FIRST";
	} else if (sort.nulls == SORT_NULLS_LAST) {
		result += " NULLS LAST";
	}
	return result;
}

std::string PrintWindow(const PNWindowDef &window) {
	std::string result = "WINDOW(";
	std::string parts;
	auto add = [&](const std::string &part) { parts += parts.empty() ? part : " " + part; };
	if (window.name) {
		add(std::string("name=") + window.name);
	}
	if (window.reference_name) {
		add(std::string("base=") + window.reference_name);
	}
	if (window.partition_list) {
		add("PARTITION BY " + Bracketed(window.partition_list));
	}
	if (window.order_list) {
		add("ORDER BY " + Bracketed(window.order_list));
	}
	if (window.frame_flags != FRAME_DEFAULT) {
		add("frame=" + std::to_string(window.frame_flags));
	}
	if (window.start_offset) {
		add("start=" + Print(window.start_offset));
	}
	if (window.end_offset) {
		add("end=" + Print(window.end_offset));
	}
	return result + parts + ")";
}

std::string PrintCall(const PNFuncCall &call) {
	std::string result = DottedNames(call.function_name) + "(";
	if (call.distinct_arguments) {
		result += "DISTINCT ";
	}
	if (call.variadic) {
		result += "VARIADIC ";
	}
	result += PrintList(call.args);
	if (call.order_list) {
		result += std::string(call.args ? " " : "") + "ORDER BY " + PrintList(call.order_list);
	}
	result += ")";
	if (call.within_group) {
		result += " WITHIN GROUP";
	}
	if (call.null_treatment == NULL_TREATMENT_IGNORE) {
		result += " IGNORE NULLS";
	} else if (call.null_treatment == NULL_TREATMENT_RESPECT) {
		result += " RESPECT NULLS";
	}
	if (call.filter_clause) {
		result += " FILTER(" + Print(call.filter_clause) + ")";
	}
	if (call.export_state) {
		result += " EXPORT_STATE";
	}
	if (call.window_definition) {
		result += " OVER " + PrintWindow(*call.window_definition);
	}
	return result;
}

std::string PrintTypeName(const PNTypeName &type) {
	std::string result = type.is_setof ? "SETOF " : "";
	result += DottedNames(type.names);
	if (type.modifiers) {
		result += "(" + PrintList(type.modifiers) + ")";
	}
	for (auto cell = list_head(type.array_bounds); cell; cell = cell->next) {
		auto bound = static_cast<PNValue *>(cell->data)->value.integer;
		result += bound < 0 ? "[]" : "[" + std::to_string(bound) + "]";
	}
	return result;
}

std::string PrintStar(const PNAStar &star) {
	std::string result = star.relation ? std::string(star.relation) + ".*" : "*";
	if (star.columns) {
		result = "COLUMNS(" + (star.expr ? Print(star.expr) : result) + ")";
	}
	if (star.except_list) {
		result += " EXCLUDE " + Bracketed(star.except_list);
	}
	if (star.replace_list) {
		result += " REPLACE " + Bracketed(star.replace_list);
	}
	if (star.rename_list) {
		result += " RENAME [";
		for (auto cell = list_head(star.rename_list); cell; cell = cell->next) {
			auto entry = static_cast<PNList *>(cell->data);
			result += std::string(cell == star.rename_list->head ? "" : ", ") + Print(linitial(entry)) + " AS " +
			          static_cast<const char *>(llast(entry));
		}
		result += "]";
	}
	return result;
}

std::string PrintIndices(const PNAIndices &indices) {
	if (!indices.is_slice) {
		return "[" + Print(indices.upper) + "]";
	}
	auto bound = [](const PNNode *node) { return node ? Print(node) : std::string(); };
	std::string result = "[" + bound(indices.lower) + ":" + bound(indices.upper);
	if (indices.step) {
		result += ":" + Print(indices.step);
	}
	return result + "]";
}

std::string PrintAlias(const PNAlias *alias) {
	if (!alias) {
		return "";
	}
	std::string result = std::string(" AS ") + alias->alias_name;
	if (alias->column_aliases) {
		result += Bracketed(alias->column_aliases);
	}
	return result;
}

std::string PrintSample(const PNSampleSpec *sample) {
	if (!sample) {
		return "";
	}
	std::string result = " SAMPLE(" + Print(sample->size->value) + (sample->size->is_percentage ? "%" : "");
	if (sample->method) {
		result += std::string(" ") + sample->method;
	}
	if (sample->has_seed) {
		result += " seed=" + std::to_string(sample->seed);
	}
	return result + ")";
}

const char *JoinTypeName(PNJoinType type) {
	switch (type) {
	case JOIN_KIND_INNER:
		return "INNER";
	case JOIN_KIND_LEFT:
		return "LEFT";
	case JOIN_KIND_FULL:
		return "FULL";
	case JOIN_KIND_RIGHT:
		return "RIGHT";
	case JOIN_KIND_SEMI:
		return "SEMI";
	case JOIN_KIND_ANTI:
		return "ANTI";
	case JOIN_KIND_POSITIONAL:
		return "POSITIONAL";
	default:
		return "?";
	}
}

std::string PrintPivot(const PNPivot &pivot) {
	std::string result = "PIVOT_COLUMN(";
	if (pivot.pivot_columns) {
		result += Bracketed(pivot.pivot_columns);
	}
	if (pivot.unpivot_columns) {
		result += "names=" + Bracketed(pivot.unpivot_columns);
	}
	if (pivot.pivot_values) {
		result += " IN " + Bracketed(pivot.pivot_values);
	}
	if (pivot.subquery) {
		result += " IN " + Print(pivot.subquery);
	}
	if (pivot.pivot_enum) {
		result += std::string(" IN ") + pivot.pivot_enum;
	}
	return result + ")";
}

std::string PrintSelect(const PNSelectStmt &select) {
	std::string result;
	auto add = [&](const std::string &part) { result += result.empty() ? part : " " + part; };
	if (select.with) {
		std::string with = select.with->recursive ? "WITH RECURSIVE" : "WITH";
		for (auto cell = list_head(select.with->ctes); cell; cell = cell->next) {
			auto cte = static_cast<PNCommonTableExpr *>(cell->data);
			with += std::string(cell == select.with->ctes->head ? " " : ", ") + cte->name;
			if (cte->column_names) {
				with += Bracketed(cte->column_names);
			}
			if (cte->key_list && linitial(cte->key_list)) {
				with += " USING KEY " + Bracketed(cte->key_list);
			}
			if (cte->materialized == CTE_HINT_ALWAYS) {
				with += " MATERIALIZED";
			} else if (cte->materialized == CTE_HINT_NEVER) {
				with += " NOT MATERIALIZED";
			}
			with += " AS " + Print(cte->query);
		}
		add(with);
	}
	if (select.set_kind != SET_OPERATION_NONE) {
		const char *names[] = {"", "UNION", "INTERSECT", "EXCEPT", "UNION BY NAME"};
		add("(" + Print(select.left) + " " + names[select.set_kind] + (select.set_all ? " ALL " : " ") +
		    Print(select.right) + ")");
	} else if (select.values_rows) {
		add("VALUES " + PrintList(select.values_rows));
	} else if (select.pivot) {
		auto &command = *select.pivot;
		std::string pivot = "PIVOT_STATEMENT(" + Print(command.source);
		if (command.columns) {
			pivot += " ON " + Bracketed(command.columns);
		}
		if (command.aggregates) {
			pivot += " USING " + Bracketed(command.aggregates);
		}
		if (command.value_names) {
			pivot += " VALUES " + Bracketed(command.value_names);
		}
		if (command.groups) {
			pivot += " GROUP BY " + Bracketed(command.groups);
		}
		add(pivot + ")");
	} else {
		if (select.from_first) {
			add("FROM-FIRST");
		}
		std::string head = "SELECT";
		if (select.distinct_list) {
			head += linitial(select.distinct_list) ? " DISTINCT ON " + Bracketed(select.distinct_list) : " DISTINCT";
		}
		add(head + " " + PrintList(select.target_list));
		if (select.into) {
			add("INTO " + Print(select.into->relation));
		}
		if (select.from_list) {
			add("FROM " + PrintList(select.from_list));
		}
		if (select.where_expr) {
			add("WHERE " + Print(select.where_expr));
		}
		if (select.group_list) {
			add("GROUP BY " + PrintList(select.group_list));
		}
		if (select.having_expr) {
			add("HAVING " + Print(select.having_expr));
		}
		if (select.window_list) {
			add("WINDOW " + PrintList(select.window_list));
		}
		if (select.qualify_expr) {
			add("QUALIFY " + Print(select.qualify_expr));
		}
		if (select.sample) {
			add(PrintSample(select.sample).substr(1));
		}
	}
	if (select.sort_list) {
		add("ORDER BY " + PrintList(select.sort_list));
	}
	if (select.limit_expr) {
		add("LIMIT " + Print(select.limit_expr));
	}
	if (select.offset_expr) {
		add("OFFSET " + Print(select.offset_expr));
	}
	if (select.offset_first) {
		add("offset-first");
	}
	if (select.locking_list) {
		add("FOR " + std::to_string(list_length(select.locking_list)));
	}
	return "{" + result + "}";
}

std::string PrintInterval(const PNIntervalConstant &interval) {
	std::string value;
	if (interval.value_kind == T_String) {
		value = "'" + std::string(interval.text_value) + "'";
	} else if (interval.value_kind == T_Integer) {
		value = std::to_string(interval.integer_value);
	} else {
		value = Print(interval.expression_value);
	}
	std::string result = "INTERVAL(" + value;
	if (interval.modifiers) {
		result += " " + PrintList(interval.modifiers);
	}
	return result + ")";
}

std::string Print(const void *pointer) {
	if (!pointer) {
		return "null";
	}
	auto node = static_cast<const PNNode *>(pointer);
	switch (node->type) {
	case T_List:
		return Bracketed(static_cast<const PNList *>(pointer));
	case T_Integer:
	case T_Float:
	case T_String:
	case T_BitString:
	case T_Null: {
		auto &value = *static_cast<const PNValue *>(pointer);
		// names in lists print bare, constants print through PrintValue
		return value.type == T_String ? std::string(value.value.text) : PrintValue(value);
	}
	case TAConst:
		return PrintValue(reinterpret_cast<const PNAConst *>(node)->value);
	case T_ColumnRef:
		return DottedNames(reinterpret_cast<const PNColumnRef *>(node)->fields);
	case TAExpr:
		return PrintAExpr(*reinterpret_cast<const PNAExpr *>(node));
	case T_BoolExpr: {
		auto &expr = *reinterpret_cast<const PNBoolExpr *>(node);
		const char *names[] = {"AND", "OR", "NOT"};
		return std::string(names[expr.bool_op]) + "(" + PrintList(expr.args) + ")";
	}
	case T_FuncCall:
		return PrintCall(*reinterpret_cast<const PNFuncCall *>(node));
	case T_NamedArgExpr: {
		auto &arg = *reinterpret_cast<const PNNamedArgExpr *>(node);
		return std::string(arg.name) + " := " + Print(arg.arg);
	}
	case T_TypeCast: {
		auto &cast = *reinterpret_cast<const PNTypeCast *>(node);
		return std::string(cast.try_cast ? "TRY_CAST(" : "CAST(") + Print(cast.arg) + " AS " +
		       PrintTypeName(*cast.type_name) + ")";
	}
	case T_TypeName:
		return PrintTypeName(*reinterpret_cast<const PNTypeName *>(node));
	case T_CollateClause: {
		auto &collate = *reinterpret_cast<const PNCollateClause *>(node);
		return "COLLATE(" + Print(collate.arg) + ", " + DottedNames(collate.collation_name) + ")";
	}
	case T_SubLink: {
		auto &sublink = *reinterpret_cast<const PNSubLink *>(node);
		const char *names[] = {"EXISTS", "ALL", "ANY", "ROWCOMPARE", "SCALAR", "MULTIEXPR", "ARRAY", "CTE"};
		std::string result = std::string(names[sublink.sublink_type]) + "(";
		if (sublink.test_expression) {
			result += Print(sublink.test_expression) + " ";
		}
		if (sublink.operator_name) {
			result += DottedNames(sublink.operator_name) + " ";
		}
		return result + Print(sublink.subquery) + ")";
	}
	case T_CaseExpr: {
		auto &case_expr = *reinterpret_cast<const PNCaseExpr *>(node);
		std::string result = "CASE(";
		if (case_expr.arg) {
			result += Print(case_expr.arg) + "; ";
		}
		for (auto cell = list_head(case_expr.args); cell; cell = cell->next) {
			auto when = static_cast<const PNCaseWhen *>(cell->data);
			result += "WHEN " + Print(when->expr) + " THEN " + Print(when->result) + "; ";
		}
		return result + "ELSE " + Print(case_expr.default_result) + ")";
	}
	case T_NullTest: {
		auto &test = *reinterpret_cast<const PNNullTest *>(node);
		return std::string(test.null_test_type == NULL_TEST_NULL ? "IS NULL(" : "IS NOT NULL(") + Print(test.arg) + ")";
	}
	case T_BooleanTest: {
		auto &test = *reinterpret_cast<const PNBooleanTest *>(node);
		const char *names[] = {"IS TRUE", "IS NOT TRUE", "IS FALSE", "IS NOT FALSE", "IS UNKNOWN", "IS NOT UNKNOWN"};
		return std::string(names[test.bool_test_type]) + "(" + Print(test.arg) + ")";
	}
	case T_CoalesceExpr:
		return "COALESCE(" + PrintList(reinterpret_cast<const PNCoalesceExpr *>(node)->args) + ")";
	case T_SetToDefault:
		return "DEFAULT";
	case T_GroupingFunc:
		return "GROUPING(" + PrintList(reinterpret_cast<const PNGroupingFunc *>(node)->args) + ")";
	case T_PNLambdaFunction: {
		auto &lambda = *reinterpret_cast<const PNLambdaFunction *>(node);
		return "LAMBDA(" + Bracketed(lambda.params) + ": " + Print(lambda.function) + ")";
	}
	case T_PNSingleArrowFunction: {
		auto &arrow = *reinterpret_cast<const PNSingleArrowFunction *>(node);
		return "(" + Print(arrow.lhs) + " -> " + Print(arrow.rhs) + ")";
	}
	case TAStar:
		return PrintStar(*reinterpret_cast<const PNAStar *>(node));
	case TAIndices:
		return PrintIndices(*reinterpret_cast<const PNAIndices *>(node));
	case TAIndirection: {
		auto &indirection = *reinterpret_cast<const PNAIndirection *>(node);
		return "INDIRECTION(" + Print(indirection.arg) + ", " + Bracketed(indirection.indirection) + ")";
	}
	case T_ParamRef: {
		auto &param = *reinterpret_cast<const PNParamRef *>(node);
		if (param.name) {
			return std::string("$") + param.name;
		}
		return param.number == 0 ? "?" : "$" + std::to_string(param.number);
	}
	case T_PNPositionalReference:
		return "#" + std::to_string(reinterpret_cast<const PNPositionalReference *>(node)->position);
	case T_PNIntervalConstant:
		return PrintInterval(*reinterpret_cast<const PNIntervalConstant *>(node));
	case T_ResTarget: {
		auto &target = *reinterpret_cast<const PNResTarget *>(node);
		return Print(target.value) + (target.name ? std::string(" AS ") + target.name : "");
	}
	case T_SortBy:
		return PrintSort(*reinterpret_cast<const PNSortBy *>(node));
	case T_WindowDef:
		return PrintWindow(*reinterpret_cast<const PNWindowDef *>(node));
	case T_SelectStmt:
		return PrintSelect(*reinterpret_cast<const PNSelectStmt *>(node));
	case T_RangeVar: {
		auto &range = *reinterpret_cast<const PNRangeVar *>(node);
		std::string result;
		if (range.catalog) {
			result += std::string(range.catalog) + ".";
		}
		if (range.schema) {
			result += std::string(range.schema) + ".";
		}
		result += range.name;
		if (!range.include_inheritors) {
			result = "ONLY " + result;
		}
		result += PrintAlias(range.alias);
		if (range.at_clause) {
			result += std::string(" AT(") + range.at_clause->unit + " => " + Print(range.at_clause->expr) + ")";
		}
		return result + PrintSample(range.sample);
	}
	case T_JoinExpr: {
		auto &join = *reinterpret_cast<const PNJoinExpr *>(node);
		const char *references[] = {"", " NATURAL", " ASOF"};
		std::string result = std::string("JOIN(") + JoinTypeName(join.join_type) + references[join.join_ref_type] +
		                     " " + Print(join.left) + ", " + Print(join.right);
		if (join.join_condition) {
			result += " ON " + Print(join.join_condition);
		}
		if (join.using_list) {
			result += " USING " + Bracketed(join.using_list);
		}
		return result + ")" + PrintAlias(join.alias);
	}
	case T_RangeSubselect: {
		auto &range = *reinterpret_cast<const PNRangeSubselect *>(node);
		return std::string(range.lateral ? "LATERAL " : "") + Print(range.subquery) + PrintAlias(range.alias) +
		       PrintSample(range.sample);
	}
	case T_RangeFunction: {
		auto &range = *reinterpret_cast<const PNRangeFunction *>(node);
		std::string result = range.lateral ? "LATERAL " : "";
		result += range.is_rows_from ? "ROWS FROM " : "";
		result += "FUNCTION(";
		for (auto cell = list_head(range.functions); cell; cell = cell->next) {
			auto pair = static_cast<const PNList *>(cell->data);
			result += std::string(cell == range.functions->head ? "" : ", ") + Print(linitial(pair));
			if (llast(pair)) {
				result += " AS " + Print(llast(pair));
			}
		}
		result += ")";
		if (range.ordinality) {
			result += " WITH ORDINALITY";
		}
		result += PrintAlias(range.alias);
		if (range.column_defs) {
			result += " COLUMNS " + Bracketed(range.column_defs);
		}
		return result + PrintSample(range.sample);
	}
	case T_ColumnDef: {
		auto &column = *reinterpret_cast<const PNColumnDef *>(node);
		std::string result = std::string(column.name) + " " + PrintTypeName(*column.type_name);
		if (column.collation) {
			result += " COLLATE " + DottedNames(column.collation->collation_name);
		}
		return result;
	}
	case T_GroupingSet: {
		auto &set = *reinterpret_cast<const PNGroupingSet *>(node);
		const char *names[] = {"()", "SIMPLE", "ROLLUP", "CUBE", "SETS", "ALL"};
		std::string result = names[set.kind];
		if (set.content) {
			result += "(" + PrintList(set.content) + ")";
		}
		return result;
	}
	case T_PNPercentLimit:
		return Print(reinterpret_cast<const PNPercentLimit *>(node)->limit) + "%";
	case T_PNPivotExpr: {
		auto &pivot = *reinterpret_cast<const PNPivotExpr *>(node);
		std::string result = (pivot.unpivots ? "UNPIVOT(" : "PIVOT(") + Print(pivot.source);
		if (pivot.aggregates) {
			result += " " + Bracketed(pivot.aggregates);
		}
		if (pivot.unpivots) {
			result += " " + Bracketed(pivot.unpivots);
		}
		result += " FOR " + Bracketed(pivot.pivots);
		if (pivot.groups) {
			result += " GROUP BY " + Bracketed(pivot.groups);
		}
		if (pivot.include_nulls) {
			result += " INCLUDE NULLS";
		}
		return result + ")" + PrintAlias(pivot.alias);
	}
	case T_PNPivot:
		return PrintPivot(*reinterpret_cast<const PNPivot *>(node));
	case T_RawStmt:
		return Print(reinterpret_cast<const PNRawStmt *>(node)->statement);
	default:
		return "<" + std::to_string(node->type) + ">";
	}
}

} // namespace

std::string PrintParseNode(const void *node) {
	return Print(node);
}

std::string PrintParsedStatement(const std::string &sql) {
	RawParser parser;
	parser.Parse(sql);
	if (!parser.success) {
		return "ERROR: " + parser.error_message;
	}
	if (!parser.parse_tree) {
		return "";
	}
	return Print(linitial(parser.parse_tree));
}

std::string PrintParsedExpression(const std::string &expression) {
	RawParser parser;
	parser.Parse("SELECT " + expression);
	if (!parser.success) {
		return "ERROR: " + parser.error_message;
	}
	auto raw = static_cast<PNRawStmt *>(linitial(parser.parse_tree));
	auto select = reinterpret_cast<PNSelectStmt *>(raw->statement);
	if (NodeTag(select) != T_SelectStmt || list_length(select->target_list) != 1) {
		return "<not one select-list item>";
	}
	return Print(static_cast<PNResTarget *>(linitial(select->target_list))->value);
}

} // namespace vellum
