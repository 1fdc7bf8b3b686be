#pragma once

#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/physical_operator_states.hpp"

#include <atomic>

namespace vellum {

class ClientContext;
class Event;
struct JoinFilterGlobalState;
class PerfectHashJoinExecutor;
class PhysicalHashJoin;
class Pipeline;
class TemporaryMemoryState;

//! What the build side of a hash join leaves for probing: the global table, the memory
//! reservation and the decision between in-memory, perfect and external execution.
class HashJoinGlobalSinkState : public GlobalSinkState {
public:
	HashJoinGlobalSinkState(ClientContext &context, const PhysicalHashJoin &op);
	~HashJoinGlobalSinkState() override;

	//! Creates the spill of an external join once, however many threads ask.
	void InitializeProbeSpill();
	//! Inserts the events that clear and fill the pointer table behind `event`.
	void ScheduleFinalize(Pipeline &pipeline, Event &event);

	ClientContext &context;
	const PhysicalHashJoin &op;
	idx_t thread_count;
	unique_ptr<TemporaryMemoryState> memory_state;
	unique_ptr<JoinHashTable> hash_table;
	//! Released once Finalize decides against a perfect hash join.
	unique_ptr<PerfectHashJoinExecutor> perfect_executor;
	std::atomic<idx_t> open_local_states {0};
	bool external = false;
	//! Hash-table sizes (rows plus pointer table) of all rows and of the largest partition.
	idx_t total_size = 0;
	idx_t largest_partition_size = 0;
	idx_t largest_partition_count = 0;
	//! Memory set aside for partitioning the probe side of an external join.
	idx_t probe_partitioning_size = 0;
	vector<unique_ptr<JoinHashTable>> local_tables;
	//! The probe child's types, then the hash: the columns of spilled probe rows.
	vector<LogicalType> probe_types;
	unique_ptr<JoinHashTable::ProbeSpill> spill;
	//! Set when the build keys are not summarized for the probe-side scans.
	bool filter_pushdown_skipped = true;
	unique_ptr<JoinFilterGlobalState> filter_global_state;
};

//! Whether the largest partition holds more than a third of the hash table: its pointer table
//! is then filled by one task.
bool KeysAreSkewed(const HashJoinGlobalSinkState &sink);
//! The memory that partitioning rows of these types into 2^radix_bits partitions on every
//! thread at once needs.
idx_t GetPartitioningSpaceRequirement(ClientContext &context, const vector<LogicalType> &types, idx_t radix_bits,
                                      idx_t thread_count);

} // namespace vellum
