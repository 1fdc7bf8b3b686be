// The source of the hash join, run after probing: it emits the build rows that RIGHT, FULL,
// RIGHT_SEMI and RIGHT_ANTI joins produce from the table, and drives the further passes of an
// external join (load the next partitions, build their pointer table, probe the spilled probe
// rows of those partitions, scan them for build rows). Threads share the work of each stage;
// a thread that finds none while others finish the stage waits to be woken.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/join/hash_join_global_sink_state.hpp"
#include "vellum/execution/operator/join/physical_comparison_join.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

namespace vellum {

enum class HashJoinSourceStage : uint8_t { INIT, BUILD, PROBE, SCAN_FULL_OUTER, DONE };

namespace {

class HashJoinLocalSourceState;

class HashJoinGlobalSourceState : public GlobalSourceState {
public:
	HashJoinGlobalSourceState(const PhysicalHashJoin &op, ClientContext &context)
	    : op(op), probe_row_estimate(op.children[0].get().estimated_cardinality),
	      chunks_per_thread(ClientConfig::GetConfig(context).verify_parallelism ? 1 : 120) {
	}

	//! Combines the spill and moves on from the probe pipeline's pass. Takes the lock.
	void Initialize(HashJoinGlobalSinkState &sink);
	//! Moves to the next stage once the current one is done; requires the lock.
	bool TryPrepareNextStage(HashJoinGlobalSinkState &sink);
	void PrepareBuild(HashJoinGlobalSinkState &sink);
	void PrepareProbe(HashJoinGlobalSinkState &sink);
	void PrepareScanHT(HashJoinGlobalSinkState &sink);
	//! Hands the thread work of the current stage; false when there is none left.
	bool AssignTask(HashJoinGlobalSinkState &sink, HashJoinLocalSourceState &lstate);

	idx_t MaxThreads() override;

	const PhysicalHashJoin &op;
	std::atomic<HashJoinSourceStage> stage {HashJoinSourceStage::INIT};

	idx_t build_next_chunk = DConstants::INVALID_INDEX;
	idx_t build_chunk_count = 0;
	idx_t build_chunks_done = 0;
	idx_t build_chunks_per_task = DConstants::INVALID_INDEX;

	std::atomic<idx_t> probe_chunk_count {0};
	idx_t probe_chunks_done = 0;

	idx_t probe_row_estimate;
	idx_t chunks_per_thread;

	idx_t scan_next_chunk = DConstants::INVALID_INDEX;
	std::atomic<idx_t> scan_chunk_count {0};
	std::atomic<idx_t> scan_chunks_done {0};
	idx_t scan_chunks_per_task = DConstants::INVALID_INDEX;

	optional_ptr<HashJoinGlobalSinkState> sink_for_threads;
	//! Counts the passes whose spilled rows were prepared, so threads know when their scan
	//! position belongs to an earlier collection.
	idx_t probe_pass = 0;
};

class HashJoinLocalSourceState : public LocalSourceState {
public:
	HashJoinLocalSourceState(const PhysicalHashJoin &op, HashJoinGlobalSinkState &sink, ClientContext &context)
	    : addresses(LogicalType::POINTER), key_executor(context), scan_structure(*sink.hash_table, key_state) {
		probe_chunk.Initialize(context, sink.probe_types);
		key_chunk.Initialize(context, op.key_types);
		if (!op.probe_output_columns.column_types.empty()) {
			probe_output.InitializeEmpty(op.probe_output_columns.column_types);
		}
		TupleDataCollection::InitializeChunkState(key_state, op.key_types);
		for (auto &condition : op.conditions) {
			key_executor.AddExpression(*condition.left);
		}
	}

	void ExecuteTask(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate, DataChunk &chunk);
	bool TaskFinished() const;
	void ExternalBuild(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate);
	void ExternalProbe(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate, DataChunk &chunk);
	void ExternalScanHT(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate, DataChunk &chunk);

	HashJoinSourceStage stage = HashJoinSourceStage::INIT;
	Vector addresses;
	idx_t build_chunk_from = DConstants::INVALID_INDEX;
	idx_t build_chunk_to = DConstants::INVALID_INDEX;
	ColumnDataLocalScanState probe_scan;
	idx_t probe_pass = 0;
	//! Whether probe_chunk holds an assigned spilled chunk that is not probed to the end.
	bool probe_in_progress = false;
	DataChunk probe_chunk;
	DataChunk key_chunk;
	DataChunk probe_output;
	TupleDataChunkState key_state;
	ExpressionExecutor key_executor;
	JoinHashTable::ScanStructure scan_structure;
	JoinHashTable::ProbeState probe_state;
	bool empty_probe_pending = false;
	idx_t scan_chunk_from = DConstants::INVALID_INDEX;
	idx_t scan_chunk_to = DConstants::INVALID_INDEX;
	unique_ptr<JoinHashTable::JoinHTScanState> scan_state;
};

idx_t ClampedBudget(idx_t reservation, idx_t reserved) {
	return reservation > reserved ? reservation - reserved : 0;
}

void HashJoinGlobalSourceState::Initialize(HashJoinGlobalSinkState &sink) {
	std::lock_guard<std::mutex> guard(lock);
	if (stage != HashJoinSourceStage::INIT) {
		return;
	}
	if (sink.external) {
		// a probe side without rows never made the spill
		sink.InitializeProbeSpill();
		sink.spill->Finalize();
	}
	// the probe pipeline probed the first pass already
	stage = HashJoinSourceStage::PROBE;
	TryPrepareNextStage(sink);
}

bool HashJoinGlobalSourceState::TryPrepareNextStage(HashJoinGlobalSinkState &sink) {
	switch (stage.load()) {
	case HashJoinSourceStage::BUILD:
		if (build_chunks_done == build_chunk_count) {
			sink.hash_table->finalized = true;
			PrepareProbe(sink);
			return true;
		}
		break;
	case HashJoinSourceStage::PROBE:
		if (probe_chunks_done == probe_chunk_count) {
			if (PropagatesBuildSide(op.join_type)) {
				PrepareScanHT(sink);
			} else {
				PrepareBuild(sink);
			}
			return true;
		}
		break;
	case HashJoinSourceStage::SCAN_FULL_OUTER:
		if (scan_chunks_done == scan_chunk_count) {
			PrepareBuild(sink);
			return true;
		}
		break;
	default:
		break;
	}
	return false;
}

void HashJoinGlobalSourceState::PrepareBuild(HashJoinGlobalSinkState &sink) {
	auto &ht = *sink.hash_table;
	auto &memory_state = *sink.memory_state;
	while (true) {
		memory_state.SetRemainingSizeAndUpdateReservation(sink.context,
		                                                  ht.GetRemainingSize() + sink.probe_partitioning_size);
		auto budget = ClampedBudget(memory_state.GetReservation(), sink.probe_partitioning_size);
		if (!sink.external || !ht.PrepareExternalFinalize(budget)) {
			stage = HashJoinSourceStage::DONE;
			memory_state.SetZero();
			return;
		}
		if (ht.GetDataCollection().Count() == 0 && PhysicalJoin::EmptyResultIfRHSIsEmpty(op.join_type)) {
			// nothing in this pass can match: its spilled probe rows are never read
			continue;
		}
		break;
	}
	auto &collection = ht.GetDataCollection();
	build_next_chunk = 0;
	build_chunk_count = collection.ChunkCount();
	build_chunks_done = 0;
	if (ClientConfig::GetConfig(sink.context).verify_parallelism) {
		build_chunks_per_task = 1;
	} else if (KeysAreSkewed(sink)) {
		build_chunks_per_task = build_chunk_count;
	} else {
		build_chunks_per_task = std::max<idx_t>(std::min<idx_t>(build_chunk_count, 64), 1);
	}
	ht.AllocatePointerTable();
	ht.InitializePointerTable(0, ht.Capacity());
	stage = HashJoinSourceStage::BUILD;
	if (build_chunk_count == 0) {
		TryPrepareNextStage(sink);
	}
}

void HashJoinGlobalSourceState::PrepareProbe(HashJoinGlobalSinkState &sink) {
	sink.spill->PrepareNextProbe();
	probe_pass++;
	auto &collection = *sink.spill->active_collection;
	probe_chunk_count = collection.Count() == 0 ? 0 : collection.ChunkCount();
	probe_chunks_done = 0;
	stage = HashJoinSourceStage::PROBE;
	if (probe_chunk_count == 0) {
		TryPrepareNextStage(sink);
	}
}

void HashJoinGlobalSourceState::PrepareScanHT(HashJoinGlobalSinkState &sink) {
	auto &collection = sink.hash_table->GetDataCollection();
	scan_next_chunk = 0;
	scan_chunk_count = collection.ChunkCount();
	scan_chunks_done = 0;
	scan_chunks_per_task = std::max<idx_t>((scan_chunk_count + sink.thread_count - 1) / sink.thread_count, 1);
	stage = HashJoinSourceStage::SCAN_FULL_OUTER;
	if (scan_chunk_count == 0) {
		TryPrepareNextStage(sink);
	}
}

bool HashJoinGlobalSourceState::AssignTask(HashJoinGlobalSinkState &sink, HashJoinLocalSourceState &lstate) {
	std::lock_guard<std::mutex> guard(lock);
	switch (stage.load()) {
	case HashJoinSourceStage::BUILD:
		if (build_next_chunk != build_chunk_count) {
			lstate.stage = HashJoinSourceStage::BUILD;
			lstate.build_chunk_from = build_next_chunk;
			build_next_chunk = std::min(build_chunk_count, build_next_chunk + build_chunks_per_task);
			lstate.build_chunk_to = build_next_chunk;
			return true;
		}
		return false;
	case HashJoinSourceStage::PROBE:
		if (sink.spill && sink.spill->active_collection) {
			if (lstate.probe_pass != probe_pass) {
				lstate.probe_scan = ColumnDataLocalScanState();
				lstate.probe_pass = probe_pass;
			}
			lstate.probe_chunk.Reset();
			if (sink.spill->active_collection->Scan(sink.spill->scan_state, lstate.probe_scan, lstate.probe_chunk)) {
				lstate.stage = HashJoinSourceStage::PROBE;
				lstate.probe_in_progress = true;
				lstate.empty_probe_pending = false;
				return true;
			}
		}
		return false;
	case HashJoinSourceStage::SCAN_FULL_OUTER:
		if (scan_next_chunk != scan_chunk_count) {
			lstate.stage = HashJoinSourceStage::SCAN_FULL_OUTER;
			lstate.scan_chunk_from = scan_next_chunk;
			scan_next_chunk = std::min<idx_t>(scan_chunk_count, scan_next_chunk + scan_chunks_per_task);
			lstate.scan_chunk_to = scan_next_chunk;
			return true;
		}
		return false;
	case HashJoinSourceStage::DONE:
		return false;
	default:
		throw InternalException("Unexpected HashJoinSourceStage in AssignTask!");
	}
}

idx_t HashJoinGlobalSourceState::MaxThreads() {
	auto &sink = *sink_for_threads;
	idx_t count;
	if (sink.spill || sink.external) {
		count = probe_row_estimate;
	} else if (PropagatesBuildSide(op.join_type)) {
		count = sink.hash_table->GetDataCollection().Count();
	} else {
		return 0;
	}
	return count / (DEFAULT_VECTOR_CAPACITY * chunks_per_thread);
}

bool HashJoinLocalSourceState::TaskFinished() const {
	switch (stage) {
	case HashJoinSourceStage::INIT:
	case HashJoinSourceStage::BUILD:
		return true;
	case HashJoinSourceStage::PROBE:
		return !probe_in_progress && !empty_probe_pending;
	case HashJoinSourceStage::SCAN_FULL_OUTER:
		return !scan_state;
	default:
		throw InternalException("Unexpected HashJoinSourceStage in TaskFinished!");
	}
}

void HashJoinLocalSourceState::ExecuteTask(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate,
                                           DataChunk &chunk) {
	switch (stage) {
	case HashJoinSourceStage::BUILD:
		ExternalBuild(sink, gstate);
		break;
	case HashJoinSourceStage::PROBE:
		ExternalProbe(sink, gstate, chunk);
		break;
	case HashJoinSourceStage::SCAN_FULL_OUTER:
		ExternalScanHT(sink, gstate, chunk);
		break;
	default:
		throw InternalException("Unexpected HashJoinSourceStage in ExecuteTask!");
	}
}

void HashJoinLocalSourceState::ExternalBuild(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate) {
	sink.hash_table->Finalize(build_chunk_from, build_chunk_to, true);
	std::lock_guard<std::mutex> guard(gstate.lock);
	gstate.build_chunks_done += build_chunk_to - build_chunk_from;
}

void HashJoinLocalSourceState::ExternalProbe(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate,
                                             DataChunk &chunk) {
	auto &ht = *sink.hash_table;
	auto &op = gstate.op;
	if (!scan_structure.idle) {
		scan_structure.Next(key_chunk, probe_output, chunk);
		if (chunk.RowCount() > 0 || !scan_structure.PointersExhausted()) {
			return;
		}
	}
	if (!scan_structure.idle || empty_probe_pending) {
		scan_structure.idle = true;
		empty_probe_pending = false;
		probe_in_progress = false;
		std::lock_guard<std::mutex> guard(gstate.lock);
		gstate.probe_chunks_done++;
		return;
	}
	// a fresh spilled chunk, already read by AssignTask
	key_chunk.Reset();
	key_executor.Execute(probe_chunk, key_chunk);
	probe_output.Reset();
	for (idx_t i = 0; i < op.probe_output_columns.column_indexes.size(); i++) {
		probe_output.columns[i].Reference(probe_chunk.columns[op.probe_output_columns.column_indexes[i]]);
	}
	probe_output.SetRowCount(probe_chunk.RowCount());
	if (ht.GetDataCollection().Count() == 0 && !PhysicalJoin::EmptyResultIfRHSIsEmpty(ht.join_type)) {
		PhysicalComparisonJoin::ConstructEmptyJoinResult(ht.join_type, ht.has_null, probe_output, chunk);
		empty_probe_pending = true;
		return;
	}
	ht.Probe(scan_structure, key_chunk, key_state, probe_state, &probe_chunk.columns.back());
	scan_structure.Next(key_chunk, probe_output, chunk);
}

void HashJoinLocalSourceState::ExternalScanHT(HashJoinGlobalSinkState &sink, HashJoinGlobalSourceState &gstate,
                                              DataChunk &chunk) {
	auto &ht = *sink.hash_table;
	if (!scan_state) {
		scan_state = make_uniq<JoinHashTable::JoinHTScanState>(ht.GetDataCollection(), scan_chunk_from, scan_chunk_to);
	}
	ht.ScanFullOuter(*scan_state, addresses, chunk);
	if (chunk.RowCount() == 0) {
		scan_state.reset();
		gstate.scan_chunks_done += scan_chunk_to - scan_chunk_from;
	}
}

} // namespace

unique_ptr<GlobalSourceState> PhysicalHashJoin::GetGlobalSourceState(ClientContext &context) const {
	auto result = make_uniq<HashJoinGlobalSourceState>(*this, context);
	result->sink_for_threads = &sink_state->Cast<HashJoinGlobalSinkState>();
	return std::move(result);
}

unique_ptr<LocalSourceState> PhysicalHashJoin::GetLocalSourceState(ExecutionContext &context,
                                                                   GlobalSourceState &gstate) const {
	return make_uniq<HashJoinLocalSourceState>(*this, sink_state->Cast<HashJoinGlobalSinkState>(), context.client);
}

SourceResultType PhysicalHashJoin::GetData(ExecutionContext &context, DataChunk &chunk,
                                           OperatorSourceInput &input) const {
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	auto &gstate = input.global_state.Cast<HashJoinGlobalSourceState>();
	auto &lstate = input.local_state.Cast<HashJoinLocalSourceState>();

	if (!sink.external && !PropagatesBuildSide(join_type)) {
		// nothing to emit: let go of the table as soon as probing is over
		std::lock_guard<std::mutex> guard(gstate.lock);
		if (gstate.stage != HashJoinSourceStage::DONE) {
			gstate.stage = HashJoinSourceStage::DONE;
			sink.hash_table->Reset();
			sink.memory_state->SetZero();
		}
		return SourceResultType::FINISHED;
	}
	if (gstate.stage == HashJoinSourceStage::INIT) {
		gstate.Initialize(sink);
	}
	while (gstate.stage != HashJoinSourceStage::DONE && chunk.RowCount() == 0) {
		if (!lstate.TaskFinished() || gstate.AssignTask(sink, lstate)) {
			lstate.ExecuteTask(sink, gstate, chunk);
			continue;
		}
		std::unique_lock<std::mutex> guard(gstate.lock);
		if (gstate.TryPrepareNextStage(sink) || gstate.stage == HashJoinSourceStage::DONE) {
			gstate.UnblockTasks(guard);
			continue;
		}
		if (gstate.BlockTask(guard, input.interrupt_state)) {
			return SourceResultType::BLOCKED;
		}
		return SourceResultType::FINISHED;
	}
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

ProgressData PhysicalHashJoin::GetProgress(ClientContext &context, GlobalSourceState &gstate_p) const {
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	auto &gstate = gstate_p.Cast<HashJoinGlobalSourceState>();
	ProgressData progress;
	if (!sink.external) {
		if (PropagatesBuildSide(join_type)) {
			progress.done = static_cast<double>(gstate.scan_chunks_done);
			progress.total = static_cast<double>(gstate.scan_chunk_count);
		} else {
			progress.done = 0;
			progress.total = 1;
		}
		return progress;
	}
	auto &ht = *sink.hash_table;
	progress.total = static_cast<double>(idx_t(1) << ht.GetRadixBits());
	progress.done = static_cast<double>(ht.FinishedPartitionCount());
	if (gstate.probe_chunk_count != 0) {
		progress.done += static_cast<double>(gstate.probe_chunks_done) / static_cast<double>(gstate.probe_chunk_count) *
		                 static_cast<double>(ht.CurrentPartitionCount());
	}
	return progress;
}

} // namespace vellum
