// A view in FROM: its stored query bound as a subquery in a view binder, which sees neither the
// CTEs of the query that uses the view nor its parameters, and resolves names against the
// view's own catalog and schema first.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/tableref/bound_at_clause.hpp"
#include "vellum/planner/tableref/bound_subqueryref.hpp"

namespace vellum {

namespace {

std::string TypesToString(const vector<LogicalType> &types) {
	vector<std::string> texts;
	for (auto &type : types) {
		texts.push_back(type.ToString());
	}
	return StringUtil::Join(texts, ", ");
}

} // namespace

unique_ptr<BoundTableRef> Binder::BindView(BaseTableRef &ref, ViewCatalogEntry &view,
                                           optional_ptr<BoundAtClause> at_clause) {
	auto view_binder = Binder::CreateBinder(context, this, BinderType::VIEW_BINDER);
	view_binder->SetCanContainNulls(true);
	auto query = view.GetQuery().Copy();
	SubqueryRef subquery(unique_ptr_cast<SelectStatement, SQLStatement>(std::move(query)), ref.alias);
	vector<std::string> view_names = view.aliases;
	for (idx_t i = view.aliases.size(); i < view.names.size(); i++) {
		view_names.push_back(view.names[i]);
	}
	subquery.column_name_alias = BindContext::AliasColumnNames(ref.table_name, view_names, ref.column_name_alias);
	view_binder->entry_retriever.SetSearchPath(GetSearchPath(view.ParentCatalog(), view.ParentSchema().name));
	view_binder->entry_retriever.SetAtClause(at_clause);
	AddBoundView(view);
	auto bound_child = view_binder->Bind(subquery);
	if (!view_binder->correlated_columns.empty()) {
		throw BinderException("Contents of view were altered - view bound correlated columns");
	}
	auto &bound_subquery = bound_child->Cast<BoundSubqueryRef>();
	auto mode = GetBindingMode();
	if (mode != BindingMode::EXTRACT_NAMES && mode != BindingMode::EXTRACT_QUALIFIED_NAMES && view.HasTypes()) {
		auto &node = *bound_subquery.subquery;
		auto bound_types = ExchangeAllNullTypes(node.types);
		auto stored_types = ExchangeAllNullTypes(view.types);
		if (bound_types != stored_types) {
			throw BinderException("Contents of view were altered: types don't match! Expected [%s], but found [%s] "
			                      "instead",
			                      TypesToString(view.types), TypesToString(node.types));
		}
		if (node.names.size() == view.names.size() && node.names != view.names) {
			throw BinderException("Contents of view were altered: names don't match! Expected [%s], but found [%s] "
			                      "instead",
			                      StringUtil::Join(view.names, ", "), StringUtil::Join(node.names, ", "));
		}
	}
	// the subquery's own binding stays in the view binder; here the view is bound by its name
	bind_context.AddView(bound_subquery.subquery->GetRootIndex(), subquery.alias, subquery, *bound_subquery.subquery,
	                     view);
	return bound_child;
}

} // namespace vellum
