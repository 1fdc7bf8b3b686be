#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <stack>

namespace vellum {

class ColumnDefinition;
class ColumnList;

//! The dependencies between the generated columns of one table definition
//! and the columns their expressions read, by logical index: which columns
//! each generated column reads directly and transitively, and which generated
//! columns depend on each column. Owned by value by the bound CREATE TABLE
//! information and then by the table entry; used by one thread at a time.
//!
//! Invariants while no removal is pending: c is in dependencies_of[g] exactly
//! when g is in dependents_of[c]; keys of dependents_of and dependencies_of
//! have non-empty sets; no column depends on itself.
class ColumnDependencyManager {
public:
	ColumnDependencyManager();
	~ColumnDependencyManager();
	ColumnDependencyManager(ColumnDependencyManager &&other) = default;
	ColumnDependencyManager &operator=(ColumnDependencyManager &&other) = default;
	ColumnDependencyManager(const ColumnDependencyManager &other) = default;
	ColumnDependencyManager &operator=(const ColumnDependencyManager &other) = default;

public:
	//! Resolves the names the column's expression reads in the list and
	//! records them. BinderException "Column \"%s\" referenced by generated
	//! column does not exist" for a name the list lacks; InvalidInputException
	//! "Circular dependency encountered when resolving generated column
	//! expressions" for a cycle.
	void AddGeneratedColumn(const ColumnDefinition &column, const ColumnList &list);
	//! Records that index depends on indices (and, through it, everything
	//! that depends on index). `root` marks direct dependencies.
	void AddGeneratedColumn(LogicalIndex index, const vector<LogicalIndex> &indices, bool root = true);
	//! Forgets the column and what depended on it; returns the new logical
	//! index of each of the `count` old columns (a removed column's entry holds
	//! the index the next surviving column receives).
	vector<idx_t> RemoveColumn(LogicalIndex index, idx_t count);

	bool IsDependencyOf(LogicalIndex dependent, LogicalIndex dependency) const;
	bool HasDependencies(LogicalIndex index) const;
	//! Requires: HasDependencies(index).
	const logical_index_set_t &GetDependencies(LogicalIndex index) const;
	bool HasDependents(LogicalIndex index) const;
	//! Requires: HasDependents(index).
	const logical_index_set_t &GetDependents(LogicalIndex index) const;
	//! Generated columns in binding order: popping from the top gives every
	//! generated column after the generated columns it reads. A column may be
	//! pushed more than once; the binder binds each once.
	std::stack<LogicalIndex> GetBindOrder(const ColumnList &columns);

private:
	void RemoveStandardColumn(LogicalIndex index);
	void RemoveGeneratedColumn(LogicalIndex index);
	void AdjustSingle(LogicalIndex index, idx_t offset);
	vector<idx_t> CleanupInternals(idx_t column_amount);

private:
	//! Every generated column that depends on the key, directly or transitively.
	logical_index_map_t<logical_index_set_t> dependents_of;
	//! Every column the key (a generated column) depends on, directly or transitively.
	logical_index_map_t<logical_index_set_t> dependencies_of;
	//! The columns named in the key's own expression.
	logical_index_map_t<logical_index_set_t> direct_dependencies_of;
	//! Columns removed since the last clean-up.
	logical_index_set_t deleted_columns;
};

} // namespace vellum
