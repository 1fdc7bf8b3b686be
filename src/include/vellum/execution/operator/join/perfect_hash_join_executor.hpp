#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/physical_operator_states.hpp"

namespace vellum {

class ExecutionContext;
class JoinHashTable;
class PhysicalHashJoin;

//! The per-thread scratch of probing a perfect hash table.
class PerfectHashJoinState : public OperatorState {
public:
	PerfectHashJoinState(ClientContext &context, const PhysicalHashJoin &join);

	DataChunk join_keys;
	ExpressionExecutor probe_executor;
	SelectionVector build_sel;
	SelectionVector probe_sel;
};

//! Replaces the pointer table of an inner equi-join on one integer key whose build values lie
//! in a small range: every build output column is copied into vectors indexed by key - minimum,
//! with a presence map, so probing is a range test and a lookup, without hashing.
class PerfectHashJoinExecutor {
public:
	//! The largest key range (maximum - minimum) admitted.
	static constexpr idx_t MAX_KEY_RANGE = 1048576;

	PerfectHashJoinExecutor(const PhysicalHashJoin &join, JoinHashTable &hash_table);

	//! Whether the join qualifies with build keys between min and max; accepting is final.
	bool CanDoPerfectHashJoin(const PhysicalHashJoin &join, const Value &min, const Value &max);
	//! Copies the build rows into slot order; false on a duplicate key.
	bool BuildPerfectHashTable(const LogicalType &key_type);
	//! The smallest and largest stored build key (NULL values when there is none or the key is
	//! not an integer of up to 64 bits).
	void ComputeKeyBounds(Value &min, Value &max);

	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context);
	OperatorResultType ProbePerfectHashTable(ExecutionContext &context, DataChunk &input, DataChunk &probe_output,
	                                         DataChunk &result, OperatorState &state);

	bool IsDense() const { return build_dense; }

private:
	bool FullScanHashTable(const LogicalType &key_type);
	bool FillSelectionVectorSwitchBuild(Vector &source, SelectionVector &slot_sel, SelectionVector &row_sel,
	                                    idx_t count);
	template <class T>
	bool TemplatedFillSelectionVectorBuild(Vector &source, SelectionVector &slot_sel, SelectionVector &row_sel,
	                                       idx_t count);
	void FillSelectionVectorSwitchProbe(Vector &source, SelectionVector &build_sel, SelectionVector &probe_sel,
	                                    idx_t count, idx_t &match_count);
	template <class T>
	void TemplatedFillSelectionVectorProbe(Vector &source, SelectionVector &build_sel, SelectionVector &probe_sel,
	                                       idx_t count, idx_t &match_count);

	const PhysicalHashJoin &join;
	JoinHashTable &hash_table;
	vector<Vector> build_columns;
	Value build_min;
	Value build_max;
	bool build_small;
	bool build_dense;
	idx_t key_range;
	unsafe_unique_array<bool> key_present;
	idx_t distinct_keys;
};

} // namespace vellum
