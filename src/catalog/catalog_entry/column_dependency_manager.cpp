#include "vellum/catalog/catalog_entry/column_dependency_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_list.hpp"

#include <algorithm>
#include <queue>

namespace vellum {

ColumnDependencyManager::ColumnDependencyManager() = default;

ColumnDependencyManager::~ColumnDependencyManager() = default;

void ColumnDependencyManager::AddGeneratedColumn(const ColumnDefinition &column, const ColumnList &list) {
	D_ASSERT(column.Generated());
	vector<std::string> referenced_columns;
	column.GetListOfDependencies(referenced_columns);
	vector<LogicalIndex> indices;
	for (auto &name : referenced_columns) {
		if (!list.ColumnExists(name)) {
			throw BinderException("Column \"%s\" referenced by generated column does not exist", name);
		}
		indices.push_back(list.GetColumn(name).Logical());
	}
	AddGeneratedColumn(column.Logical(), indices);
}

void ColumnDependencyManager::AddGeneratedColumn(LogicalIndex index, const vector<LogicalIndex> &indices, bool root) {
	if (indices.empty()) {
		return;
	}
	auto &dependencies = dependencies_of[index];
	for (auto &dependency : indices) {
		dependencies.insert(dependency);
		dependents_of[dependency].insert(index);
		// a dependency's own dependencies are inherited
		if (HasDependencies(dependency)) {
			// copied: inserting into dependents_of cannot touch dependencies_of, but
			// the set may be this column's own when a cycle is being formed
			auto inherited = dependencies_of[dependency];
			for (auto &transitive : inherited) {
				dependencies.insert(transitive);
				dependents_of[transitive].insert(index);
			}
		}
		if (root) {
			direct_dependencies_of[index].insert(dependency);
		}
	}
	if (!HasDependents(index)) {
		return;
	}
	auto &dependents = dependents_of[index];
	if (dependents.count(index)) {
		throw InvalidInputException("Circular dependency encountered when resolving generated column expressions");
	}
	// everything that depends on this column inherits its new dependencies;
	// copied because the recursion may add to this set
	auto dependents_copy = dependents;
	for (auto &dependent : dependents_copy) {
		AddGeneratedColumn(dependent, indices, false);
	}
}

vector<idx_t> ColumnDependencyManager::RemoveColumn(LogicalIndex index, idx_t count) {
	deleted_columns.insert(index);
	RemoveGeneratedColumn(index);
	RemoveStandardColumn(index);
	return CleanupInternals(count);
}

bool ColumnDependencyManager::IsDependencyOf(LogicalIndex dependent, LogicalIndex dependency) const {
	auto entry = dependencies_of.find(dependent);
	if (entry == dependencies_of.end()) {
		return false;
	}
	return entry->second.count(dependency) > 0;
}

bool ColumnDependencyManager::HasDependencies(LogicalIndex index) const {
	return dependencies_of.find(index) != dependencies_of.end();
}

const logical_index_set_t &ColumnDependencyManager::GetDependencies(LogicalIndex index) const {
	auto entry = dependencies_of.find(index);
	D_ASSERT(entry != dependencies_of.end());
	return entry->second;
}

bool ColumnDependencyManager::HasDependents(LogicalIndex index) const {
	return dependents_of.find(index) != dependents_of.end();
}

const logical_index_set_t &ColumnDependencyManager::GetDependents(LogicalIndex index) const {
	auto entry = dependents_of.find(index);
	D_ASSERT(entry != dependents_of.end());
	return entry->second;
}

void ColumnDependencyManager::RemoveStandardColumn(LogicalIndex index) {
	if (!HasDependents(index)) {
		return;
	}
	auto dependents = dependents_of[index];
	for (auto &generated : dependents) {
		auto direct = direct_dependencies_of.find(generated);
		if (direct != direct_dependencies_of.end()) {
			direct->second.erase(index);
		}
		RemoveGeneratedColumn(generated);
	}
	dependents_of.erase(index);
}

void ColumnDependencyManager::RemoveGeneratedColumn(LogicalIndex index) {
	deleted_columns.insert(index);
	if (!HasDependencies(index)) {
		return;
	}
	auto &dependencies = dependencies_of[index];
	for (auto &column : dependencies) {
		auto &dependents = dependents_of[column];
		dependents.erase(index);
		if (dependents.empty()) {
			dependents_of.erase(column);
		}
	}
	dependencies_of.erase(index);
}

void ColumnDependencyManager::AdjustSingle(LogicalIndex index, idx_t offset) {
	D_ASSERT(index.index >= offset);
	LogicalIndex new_index(index.index - offset);
	bool has_dependents = HasDependents(index);
	bool has_dependencies = HasDependencies(index);
	if (has_dependents) {
		for (auto &dependent : dependents_of[index]) {
			auto &dependent_dependencies = dependencies_of[dependent];
			dependent_dependencies.erase(index);
			dependent_dependencies.insert(new_index);
		}
	}
	if (has_dependencies) {
		for (auto &dependency : dependencies_of[index]) {
			auto &dependency_dependents = dependents_of[dependency];
			dependency_dependents.erase(index);
			dependency_dependents.insert(new_index);
		}
	}
	if (has_dependents) {
		auto moved = std::move(dependents_of[index]);
		dependents_of.erase(index);
		dependents_of[new_index] = std::move(moved);
	}
	if (has_dependencies) {
		auto moved = std::move(dependencies_of[index]);
		dependencies_of.erase(index);
		dependencies_of[new_index] = std::move(moved);
	}
}

vector<idx_t> ColumnDependencyManager::CleanupInternals(idx_t column_amount) {
	vector<idx_t> shift_table;
	if (column_amount == 0) {
		deleted_columns.clear();
		return shift_table;
	}
	// Columns below the lowest removed index keep their positions; starting the
	// re-indexing there covers cascaded removals of generated columns too.
	auto threshold = std::min_element(deleted_columns.begin(), deleted_columns.end())->index;
	vector<LogicalIndex> to_adjust;
	idx_t offset = 0;
	shift_table.resize(column_amount);
	for (idx_t i = 0; i < column_amount; i++) {
		LogicalIndex current(i);
		shift_table[i] = i - offset;
		if (deleted_columns.count(current)) {
			offset++;
			continue;
		}
		if (i > threshold && (HasDependencies(current) || HasDependents(current))) {
			to_adjust.push_back(current);
		}
	}
	// Moving in increasing order never moves a column onto one not yet moved:
	// every target index is below its source and above the previous targets.
	for (auto &index : to_adjust) {
		AdjustSingle(index, index.index - shift_table[index.index]);
	}
	deleted_columns.clear();
	return shift_table;
}

std::stack<LogicalIndex> ColumnDependencyManager::GetBindOrder(const ColumnList &columns) {
	std::stack<LogicalIndex> bind_order;
	std::queue<LogicalIndex> to_visit;
	logical_index_set_t visited;
	for (auto &entry : direct_dependencies_of) {
		auto index = entry.first;
		if (dependents_of.find(index) != dependents_of.end()) {
			continue;
		}
		bind_order.push(index);
		visited.insert(index);
		for (auto &dependency : direct_dependencies_of[index]) {
			to_visit.push(dependency);
		}
	}
	while (!to_visit.empty()) {
		auto column = to_visit.front();
		to_visit.pop();
		auto direct = direct_dependencies_of.find(column);
		if (direct == direct_dependencies_of.end()) {
			continue;
		}
		bind_order.push(column);
		visited.insert(column);
		for (auto &dependency : direct->second) {
			to_visit.push(dependency);
		}
	}
	for (auto &column : columns.Logical()) {
		if (!column.Generated()) {
			continue;
		}
		if (visited.count(column.Logical()) == 0) {
			bind_order.push(column.Logical());
		}
	}
	return bind_order;
}

} // namespace vellum
