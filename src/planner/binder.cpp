#include "vellum/planner/binder.hpp"

#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

BoundStatement::BoundStatement() = default;
BoundStatement::BoundStatement(BoundStatement &&other) noexcept = default;
BoundStatement &BoundStatement::operator=(BoundStatement &&other) noexcept = default;
BoundStatement::~BoundStatement() = default;

shared_ptr<Binder> Binder::CreateBinder(ClientContext &context, optional_ptr<Binder> parent, BinderType binder_type) {
	// every binder is shared-owned, so a child can take shared ownership of its parent
	shared_ptr<Binder> parent_ptr = parent ? parent->shared_from_this() : nullptr;
	return shared_ptr<Binder>(new Binder(context, std::move(parent_ptr), binder_type));
}

Binder::Binder(ClientContext &context_p, shared_ptr<Binder> parent_p, BinderType binder_type_p)
    : context(context_p), bind_context(*this), parent(std::move(parent_p)), binder_type(binder_type_p),
      entry_retriever(context_p), root_binder(parent ? parent->root_binder : *this), depth(parent ? parent->depth : 1) {
	IncreaseDepth();
	if (!parent) {
		return;
	}
	entry_retriever.Inherit(parent->entry_retriever);
	macro_binding = parent->macro_binding;
	lambda_params = parent->lambda_params;
	if (binder_type == BinderType::REGULAR_BINDER) {
		// the counters are shared objects: a reference counted here counts for the parent too
		bind_context.cte_bindings = parent->bind_context.cte_bindings;
		bind_context.cte_reference_map = parent->bind_context.cte_reference_map;
		parameters = parent->parameters;
	}
}

Binder::~Binder() = default;

void Binder::IncreaseDepth() {
	depth++;
	auto max_depth = ClientConfig::GetConfig(context).max_expression_depth;
	if (depth > max_depth) {
		throw BinderException("Max expression depth limit of %lld exceeded. Use \"SET max_expression_depth TO x\" to "
		                      "increase the maximum expression depth.",
		                      static_cast<int64_t>(max_depth));
	}
}

idx_t Binder::GenerateTableIndex() {
	return root_binder.bound_tables++;
}

StatementProperties &Binder::GetStatementProperties() {
	return root_binder.properties;
}

void Binder::SetAlwaysRequireRebind() {
	GetStatementProperties().always_require_rebind = true;
}

void Binder::SetBindingMode(BindingMode mode_p) {
	root_binder.mode = mode_p;
}

BindingMode Binder::GetBindingMode() {
	return root_binder.mode;
}

void Binder::AddTableName(std::string table_name) {
	root_binder.table_names.insert(std::move(table_name));
}

const std::unordered_set<std::string> &Binder::GetTableNames() {
	return root_binder.table_names;
}

void Binder::AddReplacementScan(const std::string &table_name, unique_ptr<TableRef> replacement) {
	auto &scans = root_binder.replacement_scans;
	replacement->alias.clear();
	replacement->column_name_alias.clear();
	if (scans.find(table_name) == scans.end()) {
		scans[table_name] = std::move(replacement);
	}
}

case_insensitive_map_t<unique_ptr<TableRef>> &Binder::GetReplacementScans() {
	return root_binder.replacement_scans;
}

void Binder::SetCanContainNulls(bool can_contain_nulls_p) {
	can_contain_nulls = can_contain_nulls_p;
}

vector<reference<ExpressionBinder>> &Binder::GetActiveBinders() {
	// regular binders share the stack of the nearest root or view binder above them
	reference<Binder> current = *this;
	while (current.get().parent && current.get().binder_type == BinderType::REGULAR_BINDER) {
		current = *current.get().parent;
	}
	return current.get().active_binders;
}

void Binder::PushExpressionBinder(ExpressionBinder &binder) {
	GetActiveBinders().push_back(binder);
}

void Binder::PopExpressionBinder() {
	GetActiveBinders().pop_back();
}

void Binder::SetActiveBinder(ExpressionBinder &binder) {
	GetActiveBinders().back() = binder;
}

ExpressionBinder &Binder::GetActiveBinder() {
	return GetActiveBinders().back();
}

bool Binder::HasActiveBinder() {
	return !GetActiveBinders().empty();
}

void Binder::AddBoundView(ViewCatalogEntry &view) {
	for (optional_ptr<Binder> current = this; current; current = current->parent.get()) {
		if (current->bound_views.find(view) != current->bound_views.end()) {
			throw BinderException("infinite recursion detected: attempting to recursively bind view \"%s\"", view.name);
		}
	}
	bound_views.insert(view);
}

optional_ptr<CatalogEntry> Binder::GetCatalogEntry(const std::string &catalog, const std::string &schema,
                                                   const EntryLookupInfo &lookup_info,
                                                   OnEntryNotFound on_entry_not_found) {
	return entry_retriever.GetEntry(catalog, schema, lookup_info, on_entry_not_found);
}

void Binder::SetCatalogLookupCallback(catalog_entry_callback_t callback) {
	entry_retriever.SetCallback(std::move(callback));
}

void Binder::AddCTE(const std::string &name, CommonTableExpressionInfo &info) {
	if (cte_bindings.find(name) != cte_bindings.end()) {
		throw InternalException("Duplicate CTE \"%s\" in query!", name);
	}
	cte_bindings.emplace(name, info);
}

void Binder::AddCTEMap(CommonTableExpressionMap &cte_map) {
	for (auto &entry : cte_map.map) {
		AddCTE(entry.first, *entry.second);
	}
}

void Binder::AddCorrelatedColumn(const CorrelatedColumnInfo &info) {
	if (!correlated_columns.Contains(info.binding)) {
		correlated_columns.AddColumn(info);
	}
}

void Binder::MergeCorrelatedColumns(CorrelatedColumns &other) {
	for (auto &info : other) {
		AddCorrelatedColumn(info);
	}
}

void Binder::MoveCorrelatedExpressions(Binder &other) {
	MergeCorrelatedColumns(other.correlated_columns);
	// the other list keeps its delim position
	other.correlated_columns.columns.clear();
}

} // namespace vellum
