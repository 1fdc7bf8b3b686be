// Star expansion in a bind context: the plain column list that *, t.* or s.* (the fields of a
// struct column s) stands for, with its EXCLUDE, REPLACE and RENAME lists applied.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/planner/bind_context.hpp"
#include "vellum/planner/binder.hpp"

#include <unordered_set>

namespace vellum {

namespace {

//! The working record of one expansion.
struct ExclusionListInfo {
	explicit ExclusionListInfo(vector<unique_ptr<ParsedExpression>> &select_list) : select_list(select_list) {}

	vector<unique_ptr<ParsedExpression>> &select_list;
	case_insensitive_set_t replaced_names;
	qualified_column_set_t excluded_names;
};

//! True when the column was dealt with: excluded, or replaced (the replacement appended).
bool CheckExclusionList(StarExpression &expr, const QualifiedColumnName &column, ExclusionListInfo &info) {
	if (expr.exclude_list.find(column) != expr.exclude_list.end()) {
		info.excluded_names.insert(column);
		return true;
	}
	auto entry = expr.replace_list.find(column.column);
	if (entry != expr.replace_list.end()) {
		auto new_entry = entry->second->Copy();
		new_entry->alias = entry->first;
		info.replaced_names.insert(entry->first);
		info.select_list.push_back(std::move(new_entry));
		return true;
	}
	return false;
}

void HandleRename(StarExpression &expr, const QualifiedColumnName &column, ParsedExpression &new_expr) {
	auto entry = expr.rename_list.find(column);
	if (entry != expr.rename_list.end()) {
		new_expr.alias = entry->second;
	}
}

} // namespace

void BindContext::GenerateAllColumnExpressions(StarExpression &expr,
                                               vector<unique_ptr<ParsedExpression>> &new_select_list) {
	if (bindings_list.empty()) {
		throw BinderException("* expression without FROM clause!");
	}
	ExclusionListInfo info(new_select_list);
	if (!expr.relation_name.empty()) {
		ErrorData error;
		auto binding = GetBinding(expr.relation_name, error);
		if (binding) {
			for (auto &column_name : binding->names) {
				QualifiedColumnName column(binding->GetAlias(), column_name);
				if (CheckExclusionList(expr, column, info)) {
					continue;
				}
				auto new_expr =
				    CreateColumnReference(binding->alias, column_name, ColumnBindType::NO_GENERATED_EXPANSION);
				HandleRename(expr, column, *new_expr);
				new_select_list.push_back(std::move(new_expr));
			}
		} else {
			// x.* where x is no table: the fields of the struct column x
			auto column_binding = GetMatchingBinding(expr.relation_name);
			if (!column_binding) {
				error.Throw();
			}
			auto column_index = column_binding->GetBindingIndex(expr.relation_name);
			if (column_index >= column_binding->types.size() ||
			    column_binding->types[column_index].id() != LogicalTypeId::STRUCT) {
				throw BinderException("Cannot extract field from expression \"%s\" because it is not a struct",
				                      expr.ToString());
			}
			for (auto &field : StructType::GetChildTypes(column_binding->types[column_index])) {
				QualifiedColumnName column(field.first);
				if (CheckExclusionList(expr, column, info)) {
					continue;
				}
				vector<std::string> names {column_binding->GetAlias(), expr.relation_name, field.first};
				auto new_expr = make_uniq<ColumnRefExpression>(std::move(names));
				HandleRename(expr, column, *new_expr);
				new_select_list.push_back(std::move(new_expr));
			}
		}
	} else {
		reference_set_t<UsingColumnSet> handled_using_sets;
		for (auto &binding : bindings_list) {
			for (auto &column_name : binding->names) {
				QualifiedColumnName column(binding->GetAlias(), column_name);
				if (CheckExclusionList(expr, column, info)) {
					continue;
				}
				auto using_set = GetUsingBinding(column_name, binding->alias);
				if (using_set) {
					// a merged column appears once, at its first binding
					if (handled_using_sets.find(*using_set) != handled_using_sets.end()) {
						continue;
					}
					unique_ptr<ParsedExpression> new_expr;
					if (using_set->primary_alias.IsSet()) {
						new_expr = make_uniq<ColumnRefExpression>(column_name, using_set->primary_alias);
					} else {
						auto coalesce = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_COALESCE);
						for (auto &member : using_set->member_aliases) {
							coalesce->children.push_back(make_uniq<ColumnRefExpression>(column_name, member));
						}
						coalesce->alias = column_name;
						new_expr = std::move(coalesce);
					}
					HandleRename(expr, column, *new_expr);
					new_select_list.push_back(std::move(new_expr));
					handled_using_sets.insert(*using_set);
					continue;
				}
				auto new_expr =
				    CreateColumnReference(binding->alias, column_name, ColumnBindType::NO_GENERATED_EXPANSION);
				HandleRename(expr, column, *new_expr);
				new_select_list.push_back(std::move(new_expr));
			}
		}
	}

	auto mode = binder.GetBindingMode();
	if (mode == BindingMode::EXTRACT_NAMES || mode == BindingMode::EXTRACT_QUALIFIED_NAMES) {
		expr.exclude_list.clear();
		expr.replace_list.clear();
		return;
	}
	auto place = expr.relation_name.empty() ? std::string("FROM clause") : expr.relation_name;
	for (auto &excluded : expr.exclude_list) {
		if (info.excluded_names.find(excluded) == info.excluded_names.end()) {
			throw BinderException("Column \"%s\" in EXCLUDE list not found in %s", excluded.ToString(), place);
		}
	}
	for (auto &replaced : expr.replace_list) {
		if (info.replaced_names.find(replaced.first) == info.replaced_names.end()) {
			throw BinderException("Column \"%s\" in REPLACE list not found in %s", replaced.first, place);
		}
	}
}

} // namespace vellum
