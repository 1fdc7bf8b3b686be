#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/column_index.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/binding_alias.hpp"
#include "vellum/planner/table_binding.hpp"

#include <string>
#include <unordered_set>

namespace vellum {

class Binder;
class BoundQueryNode;
class StandardEntry;
class TableCatalogEntry;
class TableRef;
class ViewCatalogEntry;

//! One column merged by a USING or NATURAL join: the bindings that contribute it and the one
//! whose column the merged column stands for (not set for a FULL join).
struct UsingColumnSet {
	BindingAlias primary_alias;
	vector<BindingAlias> member_aliases;
};

//! The names visible in the scope one binder binds: the bindings of its FROM items in
//! registration order (also the column order of SELECT *), the USING columns and, separately,
//! the common table expressions. Owned by its binder and used by the thread that binds.
class BindContext {
public:
	explicit BindContext(Binder &binder);
	BindContext(BindContext &&other) noexcept;
	~BindContext();

	//! Per CTE name, how many references to the CTE were bound so far; the counters are shared
	//! with child binders.
	case_insensitive_map_t<shared_ptr<idx_t>> cte_reference_map;

public:
	//! Appends the binding; no checks.
	void AddBinding(unique_ptr<Binding> binding);
	//! A base table under its alias (the table's own names without one) with the table's virtual
	//! columns when asked; `bound_column_ids` is the scan's column list.
	void AddBaseTable(idx_t index, const std::string &alias, const vector<std::string> &names,
	                  const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids, TableCatalogEntry &entry,
	                  bool add_virtual_columns = true);
	void AddBaseTable(idx_t index, const std::string &alias, const vector<std::string> &names,
	                  const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids, TableCatalogEntry &entry,
	                  virtual_column_map_t virtual_columns);
	//! A table without a catalog entry, named by the alias or else the table name.
	void AddBaseTable(idx_t index, const std::string &alias, const vector<std::string> &names,
	                  const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids,
	                  const std::string &table_name);
	void AddTableFunction(idx_t index, const std::string &alias, const vector<std::string> &names,
	                      const vector<LogicalType> &types, vector<ColumnIndex> &bound_column_ids,
	                      optional_ptr<StandardEntry> entry, virtual_column_map_t virtual_columns);
	//! A subquery (or a table macro's body) under its alias, its columns renamed by the
	//! reference's column alias list.
	void AddSubquery(idx_t index, const std::string &alias, TableRef &ref, BoundQueryNode &subquery);
	void AddView(idx_t index, const std::string &alias, TableRef &ref, BoundQueryNode &subquery,
	             ViewCatalogEntry &view);
	void AddGenericBinding(idx_t index, const std::string &alias, const vector<std::string> &names,
	                       const vector<LogicalType> &types);
	void AddEntryBinding(idx_t index, const std::string &alias, const vector<std::string> &names,
	                     const vector<LogicalType> &types, StandardEntry &entry);
	//! Registers a CTE by name, not in the binding list. BinderException "Duplicate CTE binding
	//! \"%s\" in query!" for a name already registered here. A keyed recursive CTE also gets the
	//! binding "recurring." followed by the name.
	void AddCTEBinding(idx_t index, const std::string &alias, const vector<std::string> &names,
	                   const vector<LogicalType> &types, bool using_key = false);
	//! The CTE binding of this context only; null when there is none.
	optional_ptr<Binding> GetCTEBinding(const std::string &name);
	//! Forgets the CTE's binding and counter; nothing for an unknown name.
	void RemoveCTEBinding(const std::string &name);

	//! Moves the other context's bindings to the end of this one and takes over its references
	//! to USING sets.
	void AddContext(BindContext other);
	//! Removes the bindings of the aliases, and prunes the USING sets they took part in.
	void RemoveContext(const vector<BindingAlias> &aliases);
	vector<BindingAlias> GetBindingAliases() const;
	const vector<unique_ptr<Binding>> &GetBindingsList() const { return bindings_list; }

	//! Appends the columns of every binding, in order; the lists are not cleared first.
	void GetTypesAndNames(vector<std::string> &result_names, vector<LogicalType> &result_types);

	//! The column names after a column alias list: the aliases replace the leading names, and
	//! names are made unique. BinderException when there are more aliases than columns.
	static vector<std::string> AliasColumnNames(const std::string &table_name, const vector<std::string> &names,
	                                            const vector<std::string> &column_aliases);
	//! `base`, or `base` followed by "_" and the first number that makes it unused; the result is
	//! recorded as used.
	static std::string AddColumnNameToBinding(const std::string &base, case_insensitive_set_t &current_names);

	//! The generated column's expression through the table binding, named as referenced.
	unique_ptr<ParsedExpression> ExpandGeneratedColumn(TableBinding &binding, const std::string &column_name);

	//! Stores a USING set for the statement; only the root binder's context stores them.
	void AddUsingBindingSet(unique_ptr<UsingColumnSet> set);
	//! Refers to the set under the column name; a second reference to the same set is ignored.
	void AddUsingBinding(const std::string &column_name, UsingColumnSet &set);

private:
	// a child binder starts with its parent's CTE bindings
	friend class Binder;

	Binder &binder;
	vector<unique_ptr<Binding>> bindings_list;
	case_insensitive_map_t<reference_set_t<UsingColumnSet>> using_columns;
	vector<unique_ptr<UsingColumnSet>> using_column_sets;
	case_insensitive_map_t<shared_ptr<Binding>> cte_bindings;
};

} // namespace vellum
