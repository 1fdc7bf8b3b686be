#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/typedefs.hpp"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! The position of a column among all columns of a table, in declaration
//! order, generated columns included. All bits set means "none".
struct LogicalIndex {
	explicit LogicalIndex(idx_t index) : index(index) {}

	idx_t index;

	bool operator==(const LogicalIndex &rhs) const { return index == rhs.index; }
	bool operator!=(const LogicalIndex &rhs) const { return index != rhs.index; }
	bool operator<(const LogicalIndex &rhs) const { return index < rhs.index; }
	bool IsValid() const { return index != DConstants::INVALID_INDEX; }
};

//! The position of a column among the stored (non-generated) columns of a
//! table, in the same relative order. All bits set means "none".
struct PhysicalIndex {
	explicit PhysicalIndex(idx_t index) : index(index) {}

	idx_t index;

	bool operator==(const PhysicalIndex &rhs) const { return index == rhs.index; }
	bool operator!=(const PhysicalIndex &rhs) const { return index != rhs.index; }
	bool operator<(const PhysicalIndex &rhs) const { return index < rhs.index; }
	bool IsValid() const { return index != DConstants::INVALID_INDEX; }
};

struct LogicalIndexHashFunction {
	uint64_t operator()(const LogicalIndex &index) const { return std::hash<idx_t>()(index.index); }
};

struct PhysicalIndexHashFunction {
	uint64_t operator()(const PhysicalIndex &index) const { return std::hash<idx_t>()(index.index); }
};

template <typename T>
using logical_index_map_t = std::unordered_map<LogicalIndex, T, LogicalIndexHashFunction>;
using logical_index_set_t = std::unordered_set<LogicalIndex, LogicalIndexHashFunction>;

template <typename T>
using physical_index_map_t = std::unordered_map<PhysicalIndex, T, PhysicalIndexHashFunction>;
using physical_index_set_t = std::unordered_set<PhysicalIndex, PhysicalIndexHashFunction>;

} // namespace vellum
