#include "vellum/planner/bind_context.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/planner/bound_query_node.hpp"

#include <algorithm>

namespace vellum {

BindContext::BindContext(Binder &binder_p) : binder(binder_p) {}

BindContext::BindContext(BindContext &&other) noexcept = default;
BindContext::~BindContext() = default;

void BindContext::AddBinding(unique_ptr<Binding> binding) {
	bindings_list.push_back(std::move(binding));
}

void BindContext::AddBaseTable(idx_t index, const std::string &alias, const vector<std::string> &names,
                               const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids,
                               TableCatalogEntry &entry, bool add_virtual_columns) {
	virtual_column_map_t virtual_columns;
	if (add_virtual_columns) {
		virtual_columns = entry.GetVirtualColumns();
	}
	AddBaseTable(index, alias, names, types, bound_column_ids, entry, std::move(virtual_columns));
}

void BindContext::AddBaseTable(idx_t index, const std::string &alias, const vector<std::string> &names,
                               const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids,
                               TableCatalogEntry &entry, virtual_column_map_t virtual_columns) {
	AddBinding(
	    make_uniq<TableBinding>(alias, types, names, bound_column_ids, &entry, index, std::move(virtual_columns)));
}

void BindContext::AddBaseTable(idx_t index, const std::string &alias, const vector<std::string> &names,
                               const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids,
                               const std::string &table_name) {
	AddBinding(make_uniq<TableBinding>(alias.empty() ? table_name : alias, types, names, bound_column_ids, nullptr,
	                                   index, virtual_column_map_t()));
}

void BindContext::AddTableFunction(idx_t index, const std::string &alias, const vector<std::string> &names,
                                   const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids,
                                   optional_ptr<StandardEntry> entry, virtual_column_map_t virtual_columns) {
	AddBinding(
	    make_uniq<TableBinding>(alias, types, names, bound_column_ids, entry, index, std::move(virtual_columns)));
}

void BindContext::AddSubquery(idx_t index, const std::string &alias, TableRef &ref, BoundQueryNode &subquery) {
	auto names = AliasColumnNames(alias, subquery.names, ref.column_name_alias);
	AddGenericBinding(index, alias, names, subquery.types);
}

void BindContext::AddView(idx_t index, const std::string &alias, TableRef &ref, BoundQueryNode &subquery,
                          ViewCatalogEntry &view) {
	auto names = AliasColumnNames(alias, subquery.names, ref.column_name_alias);
	AddEntryBinding(index, alias, names, subquery.types, view);
}

void BindContext::AddGenericBinding(idx_t index, const std::string &alias, const vector<std::string> &names,
                                    const vector<LogicalType> &types) {
	AddBinding(make_uniq<Binding>(BindingType::GENERIC, BindingAlias(alias), types, names, index));
}

void BindContext::AddEntryBinding(idx_t index, const std::string &alias, const vector<std::string> &names,
                                  const vector<LogicalType> &types, StandardEntry &entry) {
	AddBinding(make_uniq<EntryBinding>(alias, types, names, index, entry));
}

void BindContext::AddCTEBinding(idx_t index, const std::string &alias, const vector<std::string> &names,
                                const vector<LogicalType> &types, bool using_key) {
	auto binding = make_shared_ptr<Binding>(BindingType::GENERIC, BindingAlias(alias), types, names, index);
	if (cte_bindings.find(alias) != cte_bindings.end()) {
		throw BinderException("Duplicate CTE binding \"%s\" in query!", alias);
	}
	cte_bindings[alias] = std::move(binding);
	cte_reference_map[alias] = make_shared_ptr<idx_t>(0);
	if (using_key) {
		// the recurring table of a keyed recursive CTE: replaced, never reported as duplicate
		auto recurring_name = "recurring." + alias;
		cte_bindings[recurring_name] =
		    make_shared_ptr<Binding>(BindingType::GENERIC, BindingAlias(recurring_name), types, names, index);
		cte_reference_map[recurring_name] = make_shared_ptr<idx_t>(0);
	}
}

optional_ptr<Binding> BindContext::GetCTEBinding(const std::string &name) {
	auto entry = cte_bindings.find(name);
	if (entry == cte_bindings.end()) {
		return nullptr;
	}
	return entry->second.get();
}

void BindContext::RemoveCTEBinding(const std::string &name) {
	cte_bindings.erase(name);
	cte_reference_map.erase(name);
}

void BindContext::AddContext(BindContext other) {
	for (auto &binding : other.bindings_list) {
		bindings_list.push_back(std::move(binding));
	}
	for (auto &entry : other.using_columns) {
		for (auto &set : entry.second) {
			using_columns[entry.first].insert(set);
		}
	}
}

void BindContext::RemoveContext(const vector<BindingAlias> &aliases) {
	for (auto &alias : aliases) {
		// the sets are shared by every context that refers to them: prune them in place
		vector<std::string> removed_columns;
		for (auto &entry : using_columns) {
			for (auto &set_ref : entry.second) {
				auto &set = set_ref.get();
				auto &members = set.member_aliases;
				members.erase(std::remove(members.begin(), members.end(), alias), members.end());
				if (members.empty() || set.primary_alias == alias) {
					removed_columns.push_back(entry.first);
				}
			}
		}
		for (auto &column : removed_columns) {
			using_columns.erase(column);
		}
		bindings_list.erase(std::remove_if(bindings_list.begin(), bindings_list.end(),
		                                   [&](const unique_ptr<Binding> &binding) { return binding->alias == alias; }),
		                    bindings_list.end());
	}
}

vector<BindingAlias> BindContext::GetBindingAliases() const {
	vector<BindingAlias> result;
	for (auto &binding : bindings_list) {
		result.push_back(binding->alias);
	}
	return result;
}

void BindContext::GetTypesAndNames(vector<std::string> &result_names, vector<LogicalType> &result_types) {
	for (auto &binding : bindings_list) {
		for (idx_t i = 0; i < binding->names.size(); i++) {
			result_names.push_back(binding->names[i]);
			result_types.push_back(binding->types[i]);
		}
	}
}

std::string BindContext::AddColumnNameToBinding(const std::string &base, case_insensitive_set_t &current_names) {
	auto name = base;
	idx_t index = 1;
	while (current_names.find(name) != current_names.end()) {
		name = base + "_" + std::to_string(index++);
	}
	current_names.insert(name);
	return name;
}

vector<std::string> BindContext::AliasColumnNames(const std::string &table_name, const vector<std::string> &names,
                                                  const vector<std::string> &column_aliases) {
	if (column_aliases.size() > names.size()) {
		throw BinderException("table \"%s\" has %lld columns available but %lld columns specified", table_name,
		                      static_cast<int64_t>(names.size()), static_cast<int64_t>(column_aliases.size()));
	}
	case_insensitive_set_t current_names;
	vector<std::string> result;
	for (auto &column_alias : column_aliases) {
		result.push_back(AddColumnNameToBinding(column_alias, current_names));
	}
	for (idx_t i = column_aliases.size(); i < names.size(); i++) {
		result.push_back(AddColumnNameToBinding(names[i], current_names));
	}
	return result;
}

unique_ptr<ParsedExpression> BindContext::ExpandGeneratedColumn(TableBinding &binding, const std::string &column_name) {
	auto result = binding.ExpandGeneratedColumn(column_name);
	result->alias = column_name;
	return result;
}

void BindContext::AddUsingBindingSet(unique_ptr<UsingColumnSet> set) {
	using_column_sets.push_back(std::move(set));
}

void BindContext::AddUsingBinding(const std::string &column_name, UsingColumnSet &set) {
	using_columns[column_name].insert(set);
}

} // namespace vellum
