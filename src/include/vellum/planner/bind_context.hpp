#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/column_index.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/bind_result.hpp"
#include "vellum/planner/binding_alias.hpp"
#include "vellum/planner/table_binding.hpp"

#include <string>
#include <unordered_set>

namespace vellum {

class Binder;
class BoundQueryNode;
class ColumnRefExpression;
class PositionalReferenceExpression;
class StarExpression;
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

//! Whether a column reference built by the bind context may stand for a generated column's
//! expression.
enum class ColumnBindType : uint8_t {
	//! A reference to a generated table column becomes the column's expression.
	EXPAND_GENERATED = 0,
	//! Always a plain reference.
	NO_GENERATED_EXPANSION = 1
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
	//! Drops the reference to the set under the name. InternalException "Attempting to remove
	//! using binding that is not there" when the name has no entry.
	void RemoveUsingBinding(const std::string &column_name, UsingColumnSet &set);
	//! Refers to `new_set` under the name here and drops `current_set` (when given) from
	//! `current_context`.
	void TransferUsingBinding(BindContext &current_context, optional_ptr<UsingColumnSet> current_set,
	                          UsingColumnSet &new_set, const std::string &column_name);
	//! The one USING set under the name, or null. BinderException "Ambiguous column reference:
	//! column ..." when several sets are visible under it.
	optional_ptr<UsingColumnSet> GetUsingBinding(const std::string &column_name);
	//! The set under the name that has the alias among its members, or null.
	optional_ptr<UsingColumnSet> GetUsingBinding(const std::string &column_name, const BindingAlias &binding_alias);

	// Column resolution. Lookups that may fail under one reading return null and leave a BINDER
	// error in `out_error`; ambiguity is thrown at once.

	//! Every binding whose alias matches, in order; none sets the table-not-found error.
	vector<reference<Binding>> GetBindings(const BindingAlias &alias, ErrorData &out_error);
	//! The one binding of the alias. BinderException "Ambiguous reference to table ..." for two.
	optional_ptr<Binding> GetBinding(const BindingAlias &alias, ErrorData &out_error);
	optional_ptr<Binding> GetBinding(const std::string &name, ErrorData &out_error);
	//! The one binding of the alias that has the column; when bindings match but none has it,
	//! the first one's column-not-found error.
	optional_ptr<Binding> GetBinding(const BindingAlias &alias, const std::string &column_name, ErrorData &out_error);
	//! The one binding that has the column outside a USING set, or null. BinderException
	//! "Ambiguous reference to column name ..." for two.
	optional_ptr<Binding> GetMatchingBinding(const std::string &column_name);
	//! Every binding that has the column, in order.
	vector<reference<Binding>> GetMatchingBindings(const std::string &column_name);
	//! Up to five column names similar to the name, for a column-not-found message.
	vector<std::string> GetSimilarBindings(const std::string &column_name);
	//! The column name as the binding declares it.
	std::string GetActualColumnName(Binding &binding, const std::string &column_name);
	std::string GetActualColumnName(const BindingAlias &binding_alias, const std::string &column_name);

	//! Binds a qualified column reference through the binding it names.
	BindResult BindColumn(ColumnRefExpression &colref, idx_t depth);
	//! Resolves #n to a binding alias and column name; returns the error text, empty on success.
	std::string BindColumn(PositionalReferenceExpression &ref, std::string &table_name, std::string &column_name);
	//! The column reference #n stands for. BinderException with the out-of-range text.
	unique_ptr<ColumnRefExpression> PositionToColumn(PositionalReferenceExpression &ref);

	//! A reference to the column, qualified by the alias parts that are set; the generated
	//! column's expression with EXPAND_GENERATED.
	unique_ptr<ParsedExpression> CreateColumnReference(const std::string &catalog_name, const std::string &schema_name,
	                                                   const std::string &table_name, const std::string &column_name,
	                                                   ColumnBindType bind_type = ColumnBindType::EXPAND_GENERATED);
	unique_ptr<ParsedExpression> CreateColumnReference(const std::string &schema_name, const std::string &table_name,
	                                                   const std::string &column_name,
	                                                   ColumnBindType bind_type = ColumnBindType::EXPAND_GENERATED);
	unique_ptr<ParsedExpression> CreateColumnReference(const std::string &table_name, const std::string &column_name,
	                                                   ColumnBindType bind_type = ColumnBindType::EXPAND_GENERATED);
	unique_ptr<ParsedExpression> CreateColumnReference(const BindingAlias &table_alias, const std::string &column_name,
	                                                   ColumnBindType bind_type = ColumnBindType::EXPAND_GENERATED);
	//! The "(use: ...)" text naming each binding unambiguously.
	static std::string AmbiguityException(const BindingAlias &alias, const vector<reference<Binding>> &bindings);

	//! Appends one expression per column the star stands for. BinderException "* expression
	//! without FROM clause!" without bindings, and the EXCLUDE/REPLACE verification errors.
	void GenerateAllColumnExpressions(StarExpression &expr, vector<unique_ptr<ParsedExpression>> &new_select_list);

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
