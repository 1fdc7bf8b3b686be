// Binding of a SELECT block: the order of its clauses, the binder of each clause, GROUP BY ALL
// and the checks of the aggregation.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/aggregate/first_function_getter.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_expanded_expression.hpp"
#include "vellum/planner/expression_binder/bound_group_information.hpp"
#include "vellum/planner/expression_binder/column_alias_binder.hpp"
#include "vellum/planner/expression_binder/group_binder.hpp"
#include "vellum/planner/expression_binder/having_binder.hpp"
#include "vellum/planner/expression_binder/order_binder.hpp"
#include "vellum/planner/expression_binder/qualify_binder.hpp"
#include "vellum/planner/expression_binder/select_binder.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"

namespace vellum {

namespace {

//! The "first" aggregate over the uncollated group, so that the query groups by the collated
//! form and still shows each group's own value.
unique_ptr<Expression> CollatedGroupAggregate(ClientContext &context, unique_ptr<Expression> uncollated) {
	auto function = FirstFunctionGetter::GetFunction(uncollated->return_type);
	vector<unique_ptr<Expression>> children;
	children.push_back(std::move(uncollated));
	FunctionBinder function_binder(context);
	auto aggregate = function_binder.BindAggregateFunction(std::move(function), std::move(children), nullptr,
	                                                       AggregateType::NON_DISTINCT);
	aggregate->alias = "__collated_group";
	return std::move(aggregate);
}

[[noreturn]] void ThrowUngroupedColumn(const BoundColumnReferenceInfo &column, AggregateHandling handling) {
	auto message = StringUtil::Format(
	    "column \"%s\" must appear in the GROUP BY clause or must be part of an aggregate function.\n", column.name);
	if (handling == AggregateHandling::FORCE_AGGREGATES) {
		message += "GROUP BY ALL will only group entries in the SELECT list. Add it to the SELECT list or GROUP BY "
		           "this entry explicitly.";
	} else {
		message += StringUtil::Format(
		    "Either add it to the GROUP BY list, or use \"ANY_VALUE(%s)\" if the exact value of \"%s\" is not important.",
		    column.name, column.name);
	}
	throw BinderException(column.query_location, "%s", message);
}

} // namespace

unique_ptr<BoundQueryNode> Binder::BindNode(SelectNode &statement) {
	if (!statement.from_table) {
		throw InternalException("SELECT node without a FROM clause");
	}
	auto from_table = Bind(*statement.from_table);
	return BindSelectNode(statement, std::move(from_table));
}

unique_ptr<BoundQueryNode> Binder::BindSelectNode(SelectNode &statement, unique_ptr<BoundTableRef> from_table) {
	auto result = make_uniq<BoundSelectNode>();
	// six consecutive table indexes, drawn before anything inside the block is bound
	result->projection_index = GenerateTableIndex();
	result->group_index = GenerateTableIndex();
	result->aggregate_index = GenerateTableIndex();
	result->groupings_index = GenerateTableIndex();
	result->window_index = GenerateTableIndex();
	result->prune_index = GenerateTableIndex();
	result->from_table = std::move(from_table);
	result->sample_options = std::move(statement.sample);
	auto &bind_state = result->bind_state;

	vector<unique_ptr<ParsedExpression>> expanded_list;
	ExpandStarExpressions(statement.select_list, expanded_list);
	if (expanded_list.empty()) {
		throw BinderException("SELECT list is empty after resolving * expressions!");
	}
	statement.select_list = std::move(expanded_list);

	// every clause below may name the select-list aliases and entries
	for (idx_t i = 0; i < statement.select_list.size(); i++) {
		auto &expr = statement.select_list[i];
		result->names.push_back(expr->GetName());
		ExpressionBinder::QualifyColumnNames(*this, expr);
		if (!expr->alias.empty()) {
			bind_state.alias_positions[expr->alias] = i;
			result->names[i] = expr->alias;
		}
		bind_state.expression_positions[*expr] = i;
		bind_state.unbound_select_list.push_back(expr->Copy());
	}
	result->column_count = statement.select_list.size();

	if (statement.where_clause) {
		auto condition = std::move(statement.where_clause);
		BindWhereStarExpression(condition);
		ColumnAliasBinder alias_binder(bind_state);
		WhereBinder where_binder(*this, context, &alias_binder);
		result->where_clause = where_binder.Bind(condition);
	}

	// ORDER BY and DISTINCT ON terms that are not in the select list join it here, after the
	// result columns
	OrderBinder order_binder({*this}, statement, bind_state);
	PrepareModifiers(order_binder, statement, *result);

	BoundGroupInformation info;
	// the keys of info.map point into these copies
	vector<unique_ptr<ParsedExpression>> unbound_groups;
	auto &group_expressions = statement.group_by.group_expressions;
	if (!group_expressions.empty()) {
		GroupBinder group_binder(*this, context, statement, result->group_index, bind_state, info.alias_map);
		for (idx_t i = 0; i < group_expressions.size(); i++) {
			group_binder.unbound_expression = group_expressions[i]->Copy();
			group_binder.bind_index = i;
			LogicalType group_type;
			auto bound_expr = group_binder.Bind(group_expressions[i], &group_type);
			bool contains_subquery = bound_expr->HasSubquery();
			// a subquery cannot be copied, and a collated subquery group keeps no uncollated value
			auto uncollated = contains_subquery ? nullptr : bound_expr->Copy();
			if (ExpressionBinder::PushCollation(context, bound_expr, group_type) && !contains_subquery) {
				info.collated_groups[i] = result->aggregates.size();
				result->aggregates.push_back(CollatedGroupAggregate(context, std::move(uncollated)));
			}
			result->groups.group_expressions.push_back(std::move(bound_expr));

			auto unbound = std::move(group_binder.unbound_expression);
			ExpressionBinder::QualifyColumnNames(*this, unbound);
			info.map[*unbound] = i;
			unbound_groups.push_back(std::move(unbound));
		}
	}
	result->groups.grouping_sets = std::move(statement.group_by.group_sets);

	if (statement.having) {
		HavingBinder having_binder(*this, context, *result, info, statement.aggregate_handling);
		ExpressionBinder::QualifyColumnNames(having_binder, statement.having);
		result->having = having_binder.Bind(statement.having);
	}

	vector<BoundColumnReferenceInfo> qualify_columns;
	bool has_qualify = statement.qualify != nullptr;
	if (has_qualify) {
		if (statement.aggregate_handling == AggregateHandling::FORCE_AGGREGATES) {
			throw BinderException("Combining QUALIFY with GROUP BY ALL is not supported yet");
		}
		QualifyBinder qualify_binder(*this, context, *result, info);
		ExpressionBinder::QualifyColumnNames(*this, statement.qualify);
		result->qualify = qualify_binder.Bind(statement.qualify);
		if (!qualify_binder.bound_columns.empty()) {
			if (qualify_binder.BoundAggregates()) {
				throw BinderException("Cannot mix aggregates with non-aggregated columns!");
			}
			qualify_columns = qualify_binder.bound_columns;
		}
	}

	// the select list, the extra entries of the modifiers included
	SelectBinder select_binder(*this, context, *result, info);
	vector<LogicalType> internal_types;
	vector<std::string> new_names;
	vector<idx_t> group_by_all_indexes;
	bool force_aggregates = statement.aggregate_handling == AggregateHandling::FORCE_AGGREGATES;
	for (idx_t i = 0; i < statement.select_list.size(); i++) {
		bool is_window = statement.select_list[i]->IsWindow();
		idx_t unnest_count = result->unnests.size();
		LogicalType result_type;
		auto expr = select_binder.Bind(statement.select_list[i], &result_type, true);
		result->bound_column_count++;
		bool is_original_column = i < result->column_count;
		bool can_group_by_all = force_aggregates && is_original_column;

		if (expr->GetExpressionClass() == ExpressionClass::BOUND_EXPANDED) {
			if (!is_original_column) {
				throw BinderException("UNNEST of struct cannot be used in ORDER BY/DISTINCT ON clause");
			}
			if (force_aggregates) {
				throw BinderException("UNNEST of struct cannot be combined with GROUP BY ALL");
			}
			auto &expanded = expr->Cast<BoundExpandedExpression>().expanded_expressions;
			for (auto &child : expanded) {
				new_names.push_back(child->GetName());
				result->types.push_back(child->return_type);
				internal_types.push_back(child->return_type);
				result->select_list.push_back(std::move(child));
			}
			bind_state.AddExpandedColumn(expanded.size());
			continue;
		}
		if (expr->IsVolatile()) {
			bind_state.SetExpressionIsVolatile(i);
		}
		if (expr->HasSubquery()) {
			bind_state.SetExpressionHasSubquery(i);
		}
		bind_state.AddRegularColumn();

		if (can_group_by_all && !select_binder.bound_columns.empty()) {
			if (select_binder.BoundAggregates()) {
				throw BinderException("Cannot mix aggregates with non-aggregated columns!");
			}
			if (is_window) {
				throw BinderException("Cannot group on a window clause");
			}
			if (result->unnests.size() > unnest_count) {
				throw BinderException("Cannot group on an UNNEST or UNLIST clause");
			}
			group_by_all_indexes.push_back(i);
		}
		result->select_list.push_back(std::move(expr));
		if (is_original_column) {
			new_names.push_back(std::move(result->names[i]));
			result->types.push_back(result_type);
		}
		internal_types.push_back(result_type);
		if (can_group_by_all) {
			// each entry is judged on its own
			select_binder.bound_columns.clear();
			select_binder.ResetBindings();
		}
	}

	// GROUP BY ALL groups by every result column that reads columns outside aggregates
	for (auto index : group_by_all_indexes) {
		auto &expr = result->select_list[index];
		auto group_reference = make_uniq<BoundColumnRefExpression>(
		    expr->GetName(), expr->return_type,
		    ColumnBinding(result->group_index, result->groups.group_expressions.size()));
		result->groups.group_expressions.push_back(std::move(expr));
		expr = std::move(group_reference);
	}
	if (!group_by_all_indexes.empty()) {
		GroupingSet all_groups;
		for (idx_t i = 0; i < result->groups.group_expressions.size(); i++) {
			all_groups.insert(i);
		}
		result->groups.grouping_sets.push_back(std::move(all_groups));
	}

	result->column_count = new_names.size();
	result->names = std::move(new_names);
	result->need_prune = result->select_list.size() > result->column_count;

	bool aggregates_query = !result->groups.group_expressions.empty() || !result->aggregates.empty() ||
	                        result->having || !result->groups.grouping_sets.empty();
	if (aggregates_query) {
		if (statement.aggregate_handling == AggregateHandling::NO_AGGREGATES_ALLOWED) {
			throw BinderException("Aggregates cannot be present in a Project relation!");
		}
		auto ungrouped = select_binder.bound_columns;
		ungrouped.insert(ungrouped.end(), qualify_columns.begin(), qualify_columns.end());
		if (!ungrouped.empty()) {
			ThrowUngroupedColumn(ungrouped[0], statement.aggregate_handling);
		}
	}
	if (has_qualify && result->windows.empty()) {
		throw BinderException("at least one window function must appear in the SELECT column or QUALIFY clause");
	}

	BindModifiers(*result, result->projection_index, result->names, internal_types, bind_state);
	return std::move(result);
}

} // namespace vellum
