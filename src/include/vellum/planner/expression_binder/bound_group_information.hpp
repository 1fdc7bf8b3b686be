#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/parser/parsed_expression_map.hpp"

#include <unordered_map>

namespace vellum {

//! What the GROUP BY of one SELECT node left for the clauses bound after it: which parsed
//! expressions and which names stand for which group, and which groups are read through a
//! `first` aggregate because grouping uses their collated value. Owned by the SELECT-node
//! binding, which keeps the keys of `map` alive while the map is used.
struct BoundGroupInformation {
	//! Qualified, unbound group expression to its group index.
	parsed_expression_map_t<idx_t> map;
	//! Select-list alias or decimal select-list position used as a group, to the group index.
	case_insensitive_map_t<idx_t> alias_map;
	//! Group index to the position of the `first` aggregate over the uncollated value.
	std::unordered_map<idx_t, idx_t> collated_groups;
};

} // namespace vellum
