// MERGE INTO: the join of the source with the target under one projection (the
// action projection) that computes what every WHEN clause needs, and a merge
// operator whose actions read that projection.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/parser/tableref/bound_ref_wrapper.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder/insert_binder.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_merge_into.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_update.hpp"
#include "vellum/planner/table_binding.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"

namespace vellum {

namespace {

void CheckMergeAction(MergeActionCondition condition, MergeActionType type) {
	if (condition == MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET &&
	    (type == MergeActionType::MERGE_UPDATE || type == MergeActionType::MERGE_DELETE)) {
		throw ParserException("WHEN NOT MATCHED (BY TARGET) cannot be combined "
		                      "with UPDATE or DELETE actions - as "
		                      "there is no corresponding row in the target to "
		                      "update or delete.\nDid you mean to "
		                      "use WHEN MATCHED or WHEN NOT MATCHED BY SOURCE?");
	}
}

void RewriteMergeBindings(unique_ptr<Expression> &expr, const vector<ColumnBinding> &bindings, idx_t table_index) {
	ExpressionIterator::VisitExpressionClassMutable(expr, ExpressionClass::BOUND_COLUMN_REF,
	                                                [&](unique_ptr<Expression> &child) {
		                                                auto &column_ref = child->Cast<BoundColumnRefExpression>();
		                                                for (idx_t i = 0; i < bindings.size(); i++) {
			                                                if (column_ref.binding == bindings[i]) {
				                                                column_ref.binding = ColumnBinding(table_index, i);
				                                                break;
			                                                }
		                                                }
	                                                });
}

void RewriteMergeBindings(LogicalOperator &op, const vector<ColumnBinding> &bindings, idx_t table_index) {
	LogicalOperatorVisitor::EnumerateExpressions(
	    op, [&](unique_ptr<Expression> *child) { RewriteMergeBindings(*child, bindings, table_index); });
}

LogicalGet &ExtractLogicalGet(LogicalOperator &op) {
	reference<LogicalOperator> current(op);
	while (current.get().type == LogicalOperatorType::LOGICAL_FILTER) {
		if (current.get().children.empty()) {
			throw InternalException("A filter without input found while binding MERGE INTO");
		}
		current = *current.get().children[0];
	}
	if (current.get().type != LogicalOperatorType::LOGICAL_GET) {
		throw InvalidInputException("BindMerge - expected to find an operator of "
		                            "type LOGICAL_GET but got %s",
		                            op.ToString());
	}
	return current.get().Cast<LogicalGet>();
}

//! Whether the subtree holds a scan (under filters) with this table index.
bool IsTargetSide(LogicalOperator &op, idx_t target_table_index) {
	reference<LogicalOperator> current(op);
	while (current.get().type == LogicalOperatorType::LOGICAL_FILTER && !current.get().children.empty()) {
		current = *current.get().children[0];
	}
	return current.get().type == LogicalOperatorType::LOGICAL_GET &&
	       current.get().Cast<LogicalGet>().table_index == target_table_index;
}

vector<unique_ptr<ParsedExpression>> GenerateColumnReferences(Binder &binder, const vector<BindingAlias> &aliases,
                                                              const vector<std::string> &names) {
	vector<unique_ptr<ParsedExpression>> result;
	for (idx_t i = 0; i < names.size(); i++) {
		result.push_back(
		    binder.bind_context.CreateColumnReference(aliases[i], names[i], ColumnBindType::NO_GENERATED_EXPANSION));
	}
	return result;
}

//! Binds the expression over the joined plan and makes it a column of the
//! action projection; returns the reference to that column.
unique_ptr<Expression> BindIntoProjection(Binder &binder, ExpressionBinder &expression_binder,
                                          unique_ptr<ParsedExpression> &expr, idx_t proj_index,
                                          vector<unique_ptr<Expression>> &expressions,
                                          unique_ptr<LogicalOperator> &root) {
	auto bound = expression_binder.Bind(expr);
	binder.PlanSubqueries(bound, root);
	auto result =
	    make_uniq<BoundColumnRefExpression>(bound->return_type, ColumnBinding(proj_index, expressions.size()));
	expressions.push_back(std::move(bound));
	return std::move(result);
}

} // namespace

unique_ptr<BoundMergeIntoAction> Binder::BindMergeAction(LogicalMergeInto &merge_into, TableCatalogEntry &table,
                                                         LogicalGet &get, idx_t proj_index,
                                                         vector<unique_ptr<Expression>> &expressions,
                                                         unique_ptr<LogicalOperator> &root, MergeIntoAction &action,
                                                         const vector<BindingAlias> &source_aliases,
                                                         const vector<std::string> &source_names) {
	auto result = make_uniq<BoundMergeIntoAction>();
	result->action_type = action.action_type;
	if (action.condition) {
		// Conditions become columns of the action projection, evaluated below the
		// merge
		WhereBinder where_binder(*this, context);
		result->condition = BindIntoProjection(*this, where_binder, action.condition, proj_index, expressions, root);
	}
	switch (action.action_type) {
	case MergeActionType::MERGE_UPDATE: {
		if (!action.update_info) {
			auto update_info = make_uniq<UpdateSetInfo>();
			if (action.column_order == InsertColumnOrder::INSERT_BY_NAME) {
				update_info->columns = source_names;
			} else {
				for (auto &column : table.GetColumns().Physical()) {
					update_info->columns.push_back(column.Name());
				}
				if (update_info->columns.size() != source_names.size()) {
					throw BinderException("Data provided for UPDATE did not match column count in table - "
					                      "expected "
					                      "%d columns but got %d",
					                      static_cast<int64_t>(update_info->columns.size()),
					                      static_cast<int64_t>(source_names.size()));
				}
			}
			update_info->expressions = GenerateColumnReferences(*this, source_aliases, source_names);
			action.update_info = std::move(update_info);
		}
		BindUpdateSet(proj_index, root, *action.update_info, table, result->columns, result->expressions, expressions);
		// the table adds what its constraints and indexes need, as for UPDATE
		auto projection = make_uniq<LogicalProjection>(proj_index, std::move(expressions));
		LogicalUpdate update(table);
		update.columns = std::move(result->columns);
		update.expressions = std::move(result->expressions);
		update.bound_defaults = std::move(merge_into.bound_defaults);
		update.bound_constraints = std::move(merge_into.bound_constraints);
		update.return_chunk = merge_into.return_chunk;
		table.BindUpdateConstraints(*this, get, *projection, update, context);
		expressions = std::move(projection->expressions);
		result->columns = std::move(update.columns);
		result->expressions = std::move(update.expressions);
		merge_into.bound_defaults = std::move(update.bound_defaults);
		merge_into.bound_constraints = std::move(update.bound_constraints);
		result->update_is_del_and_insert = update.update_is_del_and_insert;
		break;
	}
	case MergeActionType::MERGE_DELETE:
	case MergeActionType::MERGE_DO_NOTHING:
		break;
	case MergeActionType::MERGE_INSERT: {
		if (action.column_order == InsertColumnOrder::INSERT_BY_NAME) {
			if (!action.insert_columns.empty()) {
				throw InternalException("INSERT BY NAME cannot be combined with a column list");
			}
			action.insert_columns = source_names;
		}
		vector<LogicalIndex> named_column_map;
		vector<LogicalType> expected_types;
		BindInsertColumnList(table, action.insert_columns, action.default_values, named_column_map, expected_types,
		                     result->column_index_map);
		if (!action.default_values && action.expressions.empty()) {
			action.expressions = GenerateColumnReferences(*this, source_aliases, source_names);
		}
		CheckInsertColumnCountMismatch(expected_types.size(), action.expressions.size(), !action.insert_columns.empty(),
		                               table.name);
		for (idx_t i = 0; i < action.expressions.size(); i++) {
			auto &column = table.GetColumns().GetColumn(named_column_map[i]);
			TryReplaceDefaultExpression(action.expressions[i], column);
			InsertBinder insert_binder(*this, context);
			insert_binder.target_type = column.Type();
			result->expressions.push_back(
			    BindIntoProjection(*this, insert_binder, action.expressions[i], proj_index, expressions, root));
		}
		break;
	}
	case MergeActionType::MERGE_ERROR: {
		for (auto &expr : action.expressions) {
			WhereBinder message_binder(*this, context);
			message_binder.target_type = LogicalType::VARCHAR;
			result->expressions.push_back(
			    BindIntoProjection(*this, message_binder, expr, proj_index, expressions, root));
		}
		break;
	}
	default:
		throw InternalException("Unsupported merge action type");
	}
	return result;
}

BoundStatement Binder::Bind(MergeIntoStatement &stmt) {
	// target
	auto target_binder = Binder::CreateBinder(context, this);
	auto target_alias = stmt.target->alias;
	auto bound_target = target_binder->Bind(*stmt.target);
	if (bound_target->type != TableReferenceType::BASE_TABLE) {
		throw BinderException("Can only merge into base tables!");
	}
	auto &base_target = bound_target->Cast<BoundBaseTableRef>();
	auto &table = base_target.table;
	auto target_table_index = base_target.get->Cast<LogicalGet>().table_index;
	if (!table.temporary) {
		GetStatementProperties().RegisterDBModify(table.catalog, context);
	}

	// source, and its columns for clauses without explicit columns or values
	auto source_binder = Binder::CreateBinder(context, this);
	auto bound_source = source_binder->Bind(*stmt.source);
	vector<BindingAlias> source_aliases;
	vector<std::string> source_names;
	for (auto &binding : source_binder->bind_context.GetBindingsList()) {
		for (auto &name : binding->names) {
			source_aliases.push_back(binding->alias);
			source_names.push_back(name);
		}
	}

	// the join decides which rows exist for each condition
	bool by_target = stmt.actions.count(MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET) > 0;
	bool by_source = stmt.actions.count(MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE) > 0;
	JoinRef join(JoinRefType::REGULAR);
	join.join_type =
	    by_target ? (by_source ? JoinType::FULL : JoinType::LEFT) : (by_source ? JoinType::RIGHT : JoinType::INNER);
	join.left = make_uniq<BoundRefWrapper>(std::move(bound_source), std::move(source_binder));
	join.right = make_uniq<BoundRefWrapper>(std::move(bound_target), std::move(target_binder));
	if (stmt.join_condition) {
		join.condition = std::move(stmt.join_condition);
	} else {
		join.using_columns = std::move(stmt.using_columns);
	}
	auto bound_join = Bind(join);
	auto root = CreatePlan(*bound_join);

	reference<LogicalOperator> join_op(*root);
	while (join_op.get().children.size() == 1) {
		join_op = *join_op.get().children[0];
	}
	if (join_op.get().children.size() != 2) {
		throw NotImplementedException("Expected a join after binding a join operator - but got a %s",
		                              static_cast<int64_t>(join_op.get().type));
	}
	// the planner may have exchanged the sides of the join
	idx_t target_child = IsTargetSide(*join_op.get().children[1], target_table_index) ? 1 : 0;
	idx_t source_child = 1 - target_child;
	auto &get = ExtractLogicalGet(*join_op.get().children[target_child]);

	auto merge_into = make_uniq<LogicalMergeInto>(table);
	merge_into->table_index = GenerateTableIndex();
	merge_into->return_chunk = !stmt.returning_list.empty();
	BindDefaultValues(table.GetColumns(), merge_into->bound_defaults, table.ParentCatalog().GetName(),
	                  table.ParentSchema().name);
	merge_into->bound_constraints = BindConstraints(table);

	auto proj_index = GenerateTableIndex();
	vector<unique_ptr<Expression>> projection_expressions;
	for (auto &entry : stmt.actions) {
		vector<unique_ptr<BoundMergeIntoAction>> bound_actions;
		for (auto &action : entry.second) {
			CheckMergeAction(entry.first, action->action_type);
			bound_actions.push_back(BindMergeAction(*merge_into, table, get, proj_index, projection_expressions, root,
			                                        *action, source_aliases, source_names));
		}
		merge_into->actions[entry.first] = std::move(bound_actions);
	}

	if (merge_into->actions.count(MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE) > 0) {
		// a constant of the source side: NULL exactly on target rows that no source
		// row matched
		auto &source_side = join_op.get().children[source_child];
		auto marker_index = GenerateTableIndex();
		source_side->ResolveOperatorTypes();
		auto source_bindings = source_side->GetColumnBindings();
		vector<unique_ptr<Expression>> marker_list;
		for (idx_t i = 0; i < source_bindings.size(); i++) {
			marker_list.push_back(make_uniq<BoundColumnRefExpression>(source_side->types[i], source_bindings[i]));
		}
		auto marker = make_uniq<BoundConstantExpression>(Value::INTEGER(42));
		marker->alias = "source_marker";
		marker_list.push_back(std::move(marker));
		auto marker_projection = make_uniq<LogicalProjection>(marker_index, std::move(marker_list));
		marker_projection->AddChild(std::move(source_side));
		source_side = std::move(marker_projection);

		for (auto &expr : projection_expressions) {
			RewriteMergeBindings(expr, source_bindings, marker_index);
		}
		RewriteMergeBindings(*root, source_bindings, marker_index);
		if (&join_op.get() != root.get()) {
			RewriteMergeBindings(join_op.get(), source_bindings, marker_index);
		}
		for (auto &entry : merge_into->actions) {
			for (auto &action : entry.second) {
				if (action->condition) {
					RewriteMergeBindings(action->condition, source_bindings, marker_index);
				}
				for (auto &expr : action->expressions) {
					RewriteMergeBindings(expr, source_bindings, marker_index);
				}
			}
		}
		merge_into->source_marker = projection_expressions.size();
		projection_expressions.push_back(make_uniq<BoundColumnRefExpression>(
		    "source_marker", LogicalType::INTEGER, ColumnBinding(marker_index, source_bindings.size())));
	}

	merge_into->row_id_start = projection_expressions.size();
	BindRowIdColumns(table, get, projection_expressions);

	auto projection = make_uniq<LogicalProjection>(proj_index, std::move(projection_expressions));
	projection->AddChild(std::move(root));
	merge_into->AddChild(std::move(projection));

	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	if (merge_into->return_chunk) {
		virtual_column_map_t virtual_columns;
		virtual_columns.insert(std::make_pair(VIRTUAL_COLUMN_START, TableColumn("merge_action", LogicalType::VARCHAR)));
		auto table_index = merge_into->table_index;
		return BindReturning(std::move(stmt.returning_list), table, target_alias, table_index, std::move(merge_into),
		                     std::move(virtual_columns));
	}
	BoundStatement result;
	result.names = {"Count"};
	result.types = {LogicalType::BIGINT};
	result.plan = std::move(merge_into);
	properties.return_type = StatementReturnType::CHANGED_ROWS;
	return result;
}

} // namespace vellum
