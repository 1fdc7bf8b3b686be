#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression_map.hpp"

#include <string>
#include <unordered_set>

namespace vellum {

class ParsedExpression;

//! The select-list alias state of one SELECT node: which alias and which expression stand at
//! which select-list position, unbound copies of the entries for alias expansion, and the marks
//! that keep volatile entries from being duplicated through their aliases. Filled once before the
//! node's clauses are bound, then it only grows. Owned by the bound node; used by the thread that
//! binds the statement.
class SelectBindState {
public:
	//! Alias to select-list position (the later of two equal aliases wins).
	case_insensitive_map_t<idx_t> alias_positions;
	//! Select-list entry to its position; keys refer to the live entries. For the combined
	//! state of a set operation an expression found at two positions maps to INVALID_INDEX.
	parsed_expression_map_t<idx_t> expression_positions;
	//! Unbound copies of the entries, taken after qualification: aliases expand from here.
	vector<unique_ptr<ParsedExpression>> unbound_select_list;
	//! Positions whose alias was expanded somewhere.
	std::unordered_set<idx_t> referenced_positions;
	//! Positions whose bound expression is volatile.
	std::unordered_set<idx_t> volatile_positions;
	//! Positions whose bound expression holds a subquery.
	std::unordered_set<idx_t> subquery_positions;
	//! Empty until an entry is bound; then 0 followed by one running offset per bound entry.
	vector<idx_t> final_column_offsets;

public:
	//! A fresh copy of the entry at the position, which is marked referenced. BinderException
	//! "Alias \"%s\" referenced - but the expression has side effects. This is not yet
	//! supported." when the entry is volatile.
	unique_ptr<ParsedExpression> BindAlias(idx_t position);
	//! Marks the entry volatile; the side-effects BinderException when its alias was expanded.
	void SetExpressionIsVolatile(idx_t position);
	void SetExpressionHasSubquery(idx_t position);
	bool AliasHasSubquery(idx_t position) const;
	//! Records a bound entry that produced `expanded` output columns.
	void AddExpandedColumn(idx_t expanded);
	void AddRegularColumn();
	//! The output column of the entry at the position once entries are bound; the position
	//! itself otherwise.
	idx_t GetFinalIndex(idx_t position) const;

private:
	[[noreturn]] void ThrowSideEffects(idx_t position) const;
};

} // namespace vellum
