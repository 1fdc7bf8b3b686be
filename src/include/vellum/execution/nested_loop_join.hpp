#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ColumnDataCollection;
class DataChunk;
class SelectionVector;
struct JoinCondition;

//! The pair-finding loop of the nested-loop join for the join types that emit row pairs.
struct NestedLoopJoinInner {
	//! Finds up to 2048 pairs (left row, right row) of the two condition chunks for which every
	//! condition holds (condition i compares column i of both), right-row-major, starting at the
	//! two positions and leaving them after the last examined pair. Returns the pair count; a
	//! position already past its chunk yields 0.
	static idx_t Perform(idx_t &left_position, idx_t &right_position, DataChunk &left_conditions,
	                     DataChunk &right_conditions, SelectionVector &left_sel, SelectionVector &right_sel,
	                     const vector<JoinCondition> &conditions);
};

//! The existence test of the nested-loop join for SEMI, ANTI and MARK joins.
struct NestedLoopJoinMark {
	//! Sets found_match[i] for every left row i that satisfies all conditions together with at
	//! least one row of the right key collection.
	static void Perform(DataChunk &left_conditions, ColumnDataCollection &right_conditions, bool found_match[],
	                    const vector<JoinCondition> &conditions);
};

} // namespace vellum
