// INSERT ... ON CONFLICT, INSERT OR REPLACE and INSERT OR IGNORE: rewritten into a MERGE INTO of
// the table with the new rows (named "excluded"), joined on the conflict key.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/storage/table_storage_info.hpp"

#include <unordered_set>

namespace vellum {

namespace {

constexpr const char *EXCLUDED = "excluded";

unique_ptr<TableRef> WrapSource(unique_ptr<SelectNode> node) {
	auto select = make_uniq<SelectStatement>();
	select->node = std::move(node);
	return make_uniq<SubqueryRef>(std::move(select), EXCLUDED);
}

//! Bare column references of DO UPDATE SET name the existing row: they get the target's name.
//! Lambda parameters stay as they are.
void DoUpdateSetQualify(unique_ptr<ParsedExpression> &expr, const std::string &table_name,
                        vector<std::unordered_set<std::string>> &lambda_params) {
	switch (expr->GetExpressionClass()) {
	case ExpressionClass::SUBQUERY:
		throw BinderException("DO UPDATE SET clause cannot contain a subquery");
	case ExpressionClass::COLUMN_REF: {
		auto &column_ref = expr->Cast<ColumnRefExpression>();
		if (column_ref.IsQualified()) {
			return;
		}
		for (auto &params : lambda_params) {
			if (params.count(column_ref.GetColumnName())) {
				return;
			}
		}
		expr = make_uniq<ColumnRefExpression>(column_ref.GetColumnName(), table_name);
		return;
	}
	case ExpressionClass::LAMBDA: {
		auto &lambda = expr->Cast<LambdaExpression>();
		std::unordered_set<std::string> params;
		bool is_parameter_list = true;
		ParsedExpressionIterator::EnumerateChildren(*lambda.lhs, [&](unique_ptr<ParsedExpression> &child) {
			if (child->GetExpressionClass() != ExpressionClass::COLUMN_REF) {
				is_parameter_list = false;
			}
		});
		if (lambda.lhs->GetExpressionClass() == ExpressionClass::COLUMN_REF) {
			params.insert(lambda.lhs->Cast<ColumnRefExpression>().GetColumnName());
		} else if (is_parameter_list) {
			ParsedExpressionIterator::EnumerateChildren(*lambda.lhs, [&](unique_ptr<ParsedExpression> &child) {
				params.insert(child->Cast<ColumnRefExpression>().GetColumnName());
			});
		}
		if (params.empty()) {
			// the arrow is an operator here, not a lambda
			DoUpdateSetQualify(lambda.lhs, table_name, lambda_params);
		}
		lambda_params.push_back(std::move(params));
		DoUpdateSetQualify(lambda.expr, table_name, lambda_params);
		lambda_params.pop_back();
		return;
	}
	default:
		ParsedExpressionIterator::EnumerateChildren(
		    *expr, [&](unique_ptr<ParsedExpression> &child) { DoUpdateSetQualify(child, table_name, lambda_params); });
		return;
	}
}

std::unordered_set<column_t> IndexedColumns(const TableStorageInfo &storage_info) {
	std::unordered_set<column_t> result;
	for (auto &index : storage_info.index_info) {
		result.insert(index.column_set.begin(), index.column_set.end());
	}
	return result;
}

//! OR REPLACE: every column outside the indexes takes the new row's value.
unique_ptr<UpdateSetInfo> CreateSetInfoForReplace(TableCatalogEntry &table, InsertStatement &stmt,
                                                  const TableStorageInfo &storage_info) {
	auto indexed = IndexedColumns(storage_info);
	auto result = make_uniq<UpdateSetInfo>();
	auto add = [&](const std::string &name) {
		result->columns.push_back(name);
		result->expressions.push_back(make_uniq<ColumnRefExpression>(name, EXCLUDED));
	};
	if (stmt.columns.empty()) {
		for (auto &column : table.GetColumns().Physical()) {
			if (!indexed.count(column.Physical().index)) {
				add(column.Name());
			}
		}
		return result;
	}
	for (auto &name : stmt.columns) {
		auto lookup = name;
		auto index = table.GetColumnIndex(lookup);
		auto &column = table.GetColumn(index);
		if (!indexed.count(column.Physical().index)) {
			add(name);
		}
	}
	return result;
}

} // namespace

unique_ptr<MergeIntoStatement> Binder::GenerateMergeInto(InsertStatement &stmt, TableCatalogEntry &table) {
	auto &on_conflict = *stmt.on_conflict_info;
	auto result = make_uniq<MergeIntoStatement>();
	auto target_name = stmt.table_ref && !stmt.table_ref->alias.empty() ? stmt.table_ref->alias : stmt.table;
	if (stmt.table_ref) {
		result->target = std::move(stmt.table_ref);
	} else {
		auto target = make_uniq<BaseTableRef>();
		target->catalog_name = stmt.catalog;
		target->schema_name = stmt.schema;
		target->table_name = stmt.table;
		result->target = std::move(target);
	}
	auto storage_info = table.GetStorageInfo(context);

	vector<vector<std::string>> key_columns;
	if (on_conflict.indexed_columns.empty()) {
		vector<unique_ptr<ParsedExpression>> index_conditions;
		for (auto &index : storage_info.index_info) {
			if (!index.is_unique) {
				continue;
			}
			vector<unique_ptr<ParsedExpression>> comparisons;
			vector<std::string> names;
			for (auto &column : table.GetColumns().Physical()) {
				if (!index.column_set.count(column.Physical().index)) {
					continue;
				}
				comparisons.push_back(make_uniq<ComparisonExpression>(
				    ExpressionType::COMPARE_EQUAL, make_uniq<ColumnRefExpression>(column.Name(), target_name),
				    make_uniq<ColumnRefExpression>(column.Name(), EXCLUDED)));
				names.push_back(column.Name());
			}
			key_columns.push_back(std::move(names));
			if (comparisons.empty()) {
				continue;
			}
			if (comparisons.size() == 1) {
				index_conditions.push_back(std::move(comparisons[0]));
			} else {
				index_conditions.push_back(
				    make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(comparisons)));
			}
		}
		if (index_conditions.empty()) {
			throw BinderException("There are no UNIQUE/PRIMARY KEY constraints that refer to this table, specify ON "
			                      "CONFLICT columns manually");
		}
		if (index_conditions.size() > 1 && on_conflict.action_type != OnConflictAction::NOTHING) {
			throw BinderException("Conflict target has to be provided for a DO UPDATE operation when the table has "
			                      "multiple UNIQUE/PRIMARY KEY constraints");
		}
		if (index_conditions.size() == 1) {
			result->join_condition = std::move(index_conditions[0]);
		} else {
			result->join_condition =
			    make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, std::move(index_conditions));
		}
	} else {
		case_insensitive_set_t target_names;
		for (auto &name : on_conflict.indexed_columns) {
			target_names.insert(name);
		}
		for (auto &name : on_conflict.indexed_columns) {
			if (StringUtil::CIEquals(name, "rowid") && !table.ColumnExists(name)) {
				throw BinderException("Cannot specify ROWID as ON CONFLICT target");
			}
			auto index = table.GetColumnIndex(name);
			if (table.GetColumn(index).Generated()) {
				throw BinderException("Cannot specify a generated column as ON CONFLICT target");
			}
		}
		std::unordered_set<column_t> target_columns;
		for (auto &column : table.GetColumns().Physical()) {
			if (target_names.count(column.Name())) {
				target_columns.insert(column.Physical().index);
			}
		}
		bool found = false;
		for (auto &index : storage_info.index_info) {
			if (index.is_unique && index.column_set == target_columns) {
				found = true;
				break;
			}
		}
		if (!found) {
			throw BinderException("The specified columns as conflict target are not referenced by a UNIQUE/PRIMARY "
			                      "KEY CONSTRAINT or INDEX");
		}
		key_columns.push_back(on_conflict.indexed_columns);
		result->using_columns = on_conflict.indexed_columns;
	}

	auto values_list = stmt.GetValuesList();
	if (values_list) {
		vector<LogicalIndex> named_column_map;
		if (stmt.columns.empty()) {
			for (auto &column : table.GetColumns().Physical()) {
				named_column_map.push_back(column.Logical());
			}
		} else {
			for (auto &name : stmt.columns) {
				if (StringUtil::CIEquals(name, "rowid") && !table.ColumnExists(name)) {
					throw BinderException("Cannot explicitly insert values into rowid column");
				}
				auto lookup = name;
				named_column_map.push_back(table.GetColumnIndex(lookup));
			}
		}
		ExpandDefaultInValuesList(stmt, table, values_list, named_column_map);
	}

	unique_ptr<TableRef> source;
	if (stmt.select_statement) {
		source = make_uniq<SubqueryRef>(std::move(stmt.select_statement), EXCLUDED);
	} else {
		source = make_uniq<EmptyTableRef>();
	}
	if (stmt.column_order == InsertColumnOrder::INSERT_BY_POSITION) {
		if (!stmt.columns.empty() || stmt.default_values) {
			// the columns left out take their defaults, as a plain INSERT would give them
			source->column_name_alias = stmt.columns;
			case_insensitive_set_t listed(stmt.columns.begin(), stmt.columns.end());
			auto node = make_uniq<SelectNode>();
			for (auto &column : table.GetColumns().Physical()) {
				if (listed.count(column.Name())) {
					node->select_list.push_back(make_uniq<ColumnRefExpression>(column.Name()));
				} else if (column.HasDefaultValue()) {
					node->select_list.push_back(column.DefaultValue().Copy());
				} else {
					node->select_list.push_back(make_uniq<ConstantExpression>(Value(column.Type())));
				}
			}
			node->from_table = std::move(source);
			source = WrapSource(std::move(node));
		}
		for (auto &column : table.GetColumns().Physical()) {
			source->column_name_alias.push_back(column.Name());
		}
	}
	// one row per key reaches the merge
	for (auto &key : key_columns) {
		auto node = make_uniq<SelectNode>();
		auto distinct = make_uniq<DistinctModifier>();
		for (auto &name : key) {
			distinct->distinct_on_targets.push_back(make_uniq<ColumnRefExpression>(name));
		}
		node->modifiers.push_back(std::move(distinct));
		node->select_list.push_back(make_uniq<StarExpression>());
		node->from_table = std::move(source);
		source = WrapSource(std::move(node));
	}
	result->source = std::move(source);

	if (on_conflict.action_type == OnConflictAction::REPLACE) {
		if (stmt.column_order != InsertColumnOrder::INSERT_BY_NAME) {
			on_conflict.set_info = CreateSetInfoForReplace(table, stmt, storage_info);
		}
		on_conflict.action_type = OnConflictAction::UPDATE;
	}
	auto insert_action = make_uniq<MergeIntoAction>();
	insert_action->action_type = MergeActionType::MERGE_INSERT;
	insert_action->column_order = stmt.column_order;
	result->actions[MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET].push_back(std::move(insert_action));

	if (on_conflict.condition) {
		throw BinderException("ON CONFLICT WHERE clause is only supported in DO UPDATE SET ... WHERE ...\nThe WHERE "
		                      "clause after the conflict columns is used for partial indexes which are not "
		                      "supported.");
	}
	if (on_conflict.action_type == OnConflictAction::UPDATE) {
		auto update_action = make_uniq<MergeIntoAction>();
		update_action->action_type = MergeActionType::MERGE_UPDATE;
		update_action->column_order = stmt.column_order;
		if (on_conflict.set_info) {
			vector<std::unordered_set<std::string>> lambda_params;
			for (auto &expr : on_conflict.set_info->expressions) {
				DoUpdateSetQualify(expr, target_name, lambda_params);
			}
			if (on_conflict.set_info->condition) {
				DoUpdateSetQualify(on_conflict.set_info->condition, target_name, lambda_params);
				update_action->condition = std::move(on_conflict.set_info->condition);
			}
			update_action->update_info = std::move(on_conflict.set_info);
		}
		result->actions[MergeActionCondition::WHEN_MATCHED].push_back(std::move(update_action));
	}
	result->cte_map = std::move(stmt.cte_map);
	result->returning_list = std::move(stmt.returning_list);
	return result;
}

} // namespace vellum
