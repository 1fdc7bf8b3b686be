// What a binder's scope offers to name resolution: the CTEs visible from it, the binding a
// qualified column names, and the USING sets kept for the whole statement.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

vector<reference<CommonTableExpressionInfo>> Binder::FindCTE(const std::string &name, bool skip) {
	vector<reference<CommonTableExpressionInfo>> result;
	auto entry = cte_bindings.find(name);
	if (entry != cte_bindings.end()) {
		auto &cte = entry->second.get();
		if (!skip || (cte.query && cte.query->node && cte.query->node->type == QueryNodeType::RECURSIVE_CTE_NODE)) {
			result.push_back(cte);
		}
	}
	if (parent && binder_type == BinderType::REGULAR_BINDER) {
		auto parent_result = parent->FindCTE(name, name == alias);
		result.insert(result.end(), parent_result.begin(), parent_result.end());
	}
	return result;
}

bool Binder::CTEIsAlreadyBound(CommonTableExpressionInfo &cte) {
	if (bound_ctes.find(cte) != bound_ctes.end()) {
		return true;
	}
	if (parent && binder_type == BinderType::REGULAR_BINDER) {
		return parent->CTEIsAlreadyBound(cte);
	}
	return false;
}

void Binder::BindSchemaOrCatalog(CatalogEntryRetriever &retriever, std::string &catalog, std::string &schema) {
	if (!catalog.empty() || schema.empty()) {
		return;
	}
	auto &context = retriever.GetContext();
	auto database = DatabaseManager::Get(context).GetDatabase(context, schema);
	if (!database) {
		return;
	}
	// the name is a database: it must not also be a schema of a catalog we would search
	for (auto &entry : GetCatalogEntries(retriever, std::string(), schema)) {
		auto candidate = Catalog::GetCatalogEntry(retriever, entry.catalog);
		if (!candidate) {
			continue;
		}
		if (candidate->GetSchema(context, schema, OnEntryNotFound::RETURN_NULL)) {
			throw BinderException(
			    "Ambiguous reference to catalog or schema \"%s\" - use a fully qualified path like \"%s.%s\"", schema,
			    candidate->GetName(), schema);
		}
	}
	catalog = schema;
	schema = std::string();
}

void Binder::BindSchemaOrCatalog(std::string &catalog, std::string &schema) {
	BindSchemaOrCatalog(entry_retriever, catalog, schema);
}

optional_ptr<Binding> Binder::GetMatchingBinding(const std::string &catalog_name, const std::string &schema_name,
                                                 const std::string &table_name, const std::string &column_name,
                                                 ErrorData &error) {
	// the alias of macro parameters is matched exactly: it cannot be written by accident
	if (macro_binding && table_name == macro_binding->GetAlias()) {
		return macro_binding.get();
	}
	return bind_context.GetBinding(BindingAlias(catalog_name, schema_name, table_name), column_name, error);
}

optional_ptr<Binding> Binder::GetMatchingBinding(const std::string &schema_name, const std::string &table_name,
                                                 const std::string &column_name, ErrorData &error) {
	return GetMatchingBinding(std::string(), schema_name, table_name, column_name, error);
}

optional_ptr<Binding> Binder::GetMatchingBinding(const std::string &table_name, const std::string &column_name,
                                                 ErrorData &error) {
	return GetMatchingBinding(std::string(), std::string(), table_name, column_name, error);
}

void Binder::AddUsingBindingSet(unique_ptr<UsingColumnSet> set) {
	root_binder.bind_context.AddUsingBindingSet(std::move(set));
}

optional_ptr<ColumnRefExpression> Binder::GetResolvedColumnExpression(ParsedExpression &root_expr) {
	optional_ptr<ParsedExpression> expr = &root_expr;
	while (expr) {
		if (expr->type == ExpressionType::COLUMN_REF) {
			return &expr->Cast<ColumnRefExpression>();
		}
		if (expr->type != ExpressionType::OPERATOR_COALESCE) {
			return nullptr;
		}
		auto &coalesce = expr->Cast<OperatorExpression>();
		if (coalesce.children.empty()) {
			throw InternalException("COALESCE without children in GetResolvedColumnExpression");
		}
		expr = coalesce.children[0].get();
	}
	return nullptr;
}

} // namespace vellum
