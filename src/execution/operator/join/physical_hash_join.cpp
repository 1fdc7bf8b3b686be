#include "vellum/execution/operator/join/physical_hash_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/join/hash_join_finalize_event.hpp"
#include "vellum/execution/operator/join/perfect_hash_join_executor.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

PhysicalHashJoin::PhysicalHashJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperator &left,
                                   PhysicalOperator &right, vector<JoinCondition> conditions_p, JoinType join_type,
                                   const vector<idx_t> &left_projection_map,
                                   const vector<idx_t> &right_projection_map, idx_t estimated_cardinality)
    : PhysicalComparisonJoin(physical_plan, op, PhysicalOperatorType::HASH_JOIN, std::move(conditions_p), join_type,
                             estimated_cardinality) {
	children.push_back(left);
	children.push_back(right);
	for (auto &condition : conditions) {
		key_types.push_back(condition.left->return_type);
	}
	if (join_type != JoinType::RIGHT_SEMI && join_type != JoinType::RIGHT_ANTI) {
		auto &left_types = left.types;
		if (left_projection_map.empty()) {
			for (idx_t i = 0; i < left_types.size(); i++) {
				probe_output_columns.column_indexes.push_back(i);
			}
		} else {
			probe_output_columns.column_indexes = left_projection_map;
		}
		for (auto index : probe_output_columns.column_indexes) {
			probe_output_columns.column_types.push_back(left_types[index]);
		}
	}
	if (join_type == JoinType::SEMI || join_type == JoinType::ANTI || join_type == JoinType::MARK) {
		return;
	}
	// every output build column is stored as payload, keys are not reused for output
	auto &right_types = right.types;
	if (right_projection_map.empty()) {
		for (idx_t i = 0; i < right_types.size(); i++) {
			build_payload_columns.column_indexes.push_back(i);
		}
	} else {
		build_payload_columns.column_indexes = right_projection_map;
	}
	for (idx_t i = 0; i < build_payload_columns.column_indexes.size(); i++) {
		auto type = right_types[build_payload_columns.column_indexes[i]];
		build_payload_columns.column_types.push_back(type);
		build_output_columns.column_indexes.push_back(conditions.size() + i);
		build_output_columns.column_types.push_back(type);
		output_layout_columns.push_back(conditions.size() + i);
	}
}

InsertionOrderPreservingMap<std::string> PhysicalHashJoin::ParamsToString() const {
	return PhysicalComparisonJoin::ParamsToString();
}

bool PhysicalHashJoin::IsSource() const {
	return PropagatesBuildSide(join_type);
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
namespace {

class HashJoinGlobalSinkState : public GlobalSinkState {
public:
	HashJoinGlobalSinkState(ClientContext &context, const PhysicalHashJoin &op) : context(context), op(op) {
		thread_count = static_cast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
		hash_table = make_uniq<JoinHashTable>(context, op, op.conditions, op.build_payload_columns.column_types,
		                                      op.join_type, op.output_layout_columns);
		perfect_executor = make_uniq<PerfectHashJoinExecutor>(op, *hash_table);
	}

	ClientContext &context;
	const PhysicalHashJoin &op;
	idx_t thread_count;
	unique_ptr<JoinHashTable> hash_table;
	//! Released once Finalize decides against a perfect hash join.
	unique_ptr<PerfectHashJoinExecutor> perfect_executor;
	vector<unique_ptr<JoinHashTable>> local_tables;
	std::mutex tables_lock;
};

class HashJoinLocalSinkState : public LocalSinkState {
public:
	HashJoinLocalSinkState(ExecutionContext &context, const PhysicalHashJoin &op) : key_executor(context.client) {
		for (auto &condition : op.conditions) {
			key_executor.AddExpression(*condition.right);
		}
		key_chunk.Initialize(context.client, op.key_types);
		if (!op.build_payload_columns.column_types.empty()) {
			payload_chunk.InitializeEmpty(op.build_payload_columns.column_types);
		}
		local_table = make_uniq<JoinHashTable>(context.client, op, op.conditions,
		                                       op.build_payload_columns.column_types, op.join_type,
		                                       op.output_layout_columns);
		local_table->InitializeAppend(append_state);
	}

	TupleDataAppendState append_state;
	ExpressionExecutor key_executor;
	DataChunk key_chunk;
	DataChunk payload_chunk;
	unique_ptr<JoinHashTable> local_table;
};

} // namespace

unique_ptr<GlobalSinkState> PhysicalHashJoin::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<HashJoinGlobalSinkState>(context, *this);
}

unique_ptr<LocalSinkState> PhysicalHashJoin::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<HashJoinLocalSinkState>(context, *this);
}

SinkResultType PhysicalHashJoin::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &lstate = input.local_state.Cast<HashJoinLocalSinkState>();
	lstate.key_chunk.Reset();
	lstate.key_executor.Execute(chunk, lstate.key_chunk);
	lstate.payload_chunk.Reset();
	for (idx_t i = 0; i < build_payload_columns.column_indexes.size(); i++) {
		lstate.payload_chunk.columns[i].Reference(chunk.columns[build_payload_columns.column_indexes[i]]);
	}
	lstate.payload_chunk.SetRowCount(chunk.RowCount());
	lstate.local_table->Build(lstate.append_state, lstate.key_chunk, lstate.payload_chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalHashJoin::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<HashJoinGlobalSinkState>();
	auto &lstate = input.local_state.Cast<HashJoinLocalSinkState>();
	lstate.local_table->GetDataCollection().FinalizePinState(lstate.append_state.pin_state);
	std::lock_guard<std::mutex> guard(gstate.tables_lock);
	gstate.local_tables.push_back(std::move(lstate.local_table));
	return SinkCombineResultType::FINISHED;
}

//! Builds the perfect hash table when the join qualifies; otherwise drops the executor. The
//! key bounds are taken from the stored keys.
static bool TryPerfectHashJoin(HashJoinGlobalSinkState &gstate) {
	auto &executor = gstate.perfect_executor;
	auto &ht = *gstate.hash_table;
	if (executor && ht.Count() <= PerfectHashJoinExecutor::MAX_KEY_RANGE + 1) {
		Value min;
		Value max;
		executor->ComputeKeyBounds(min, max);
		if (executor->CanDoPerfectHashJoin(gstate.op, min, max) &&
		    executor->BuildPerfectHashTable(ht.equality_types[0])) {
			return true;
		}
	}
	executor.reset();
	return false;
}

SinkFinalizeType PhysicalHashJoin::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                            OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<HashJoinGlobalSinkState>();
	auto &ht = *gstate.hash_table;
	for (auto &local_table : gstate.local_tables) {
		ht.Merge(*local_table);
	}
	gstate.local_tables.clear();
	if (ht.Count() == 0) {
		ht.finalized = true;
		return EmptyResultIfRHSIsEmpty(join_type) ? SinkFinalizeType::NO_OUTPUT_POSSIBLE : SinkFinalizeType::READY;
	}
	if (TryPerfectHashJoin(gstate)) {
		ht.finalized = true;
		return SinkFinalizeType::READY;
	}
	ht.AllocatePointerTable();
	event.InsertEvent(make_shared_ptr<HashJoinFinalizeEvent>(pipeline, ht, gstate.thread_count));
	return SinkFinalizeType::READY;
}

//===--------------------------------------------------------------------===//
// Probe
//===--------------------------------------------------------------------===//
namespace {

class HashJoinOperatorState : public CachingOperatorState {
public:
	HashJoinOperatorState(ExecutionContext &context, const PhysicalHashJoin &op, JoinHashTable &ht)
	    : key_executor(context.client), scan_structure(ht, key_state) {
		for (auto &condition : op.conditions) {
			key_executor.AddExpression(*condition.left);
		}
		key_chunk.Initialize(context.client, op.key_types);
		TupleDataCollection::InitializeChunkState(key_state, op.key_types);
		if (!op.probe_output_columns.column_types.empty()) {
			probe_output.InitializeEmpty(op.probe_output_columns.column_types);
		}
	}

	DataChunk key_chunk;
	TupleDataChunkState key_state;
	DataChunk probe_output;
	ExpressionExecutor key_executor;
	JoinHashTable::ScanStructure scan_structure;
	JoinHashTable::ProbeState probe_state;
	unique_ptr<OperatorState> perfect_state;
};

} // namespace

unique_ptr<OperatorState> PhysicalHashJoin::GetOperatorState(ExecutionContext &context) const {
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	auto state = make_uniq<HashJoinOperatorState>(context, *this, *sink.hash_table);
	if (sink.perfect_executor) {
		state->perfect_state = sink.perfect_executor->GetOperatorState(context);
	}
	return std::move(state);
}

OperatorResultType PhysicalHashJoin::ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                     GlobalOperatorState &gstate, OperatorState &state_p) const {
	auto &state = state_p.Cast<HashJoinOperatorState>();
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	auto &ht = *sink.hash_table;

	state.probe_output.Reset();
	for (idx_t i = 0; i < probe_output_columns.column_indexes.size(); i++) {
		state.probe_output.columns[i].Reference(input.columns[probe_output_columns.column_indexes[i]]);
	}
	state.probe_output.SetRowCount(input.RowCount());

	if (ht.Count() == 0) {
		if (EmptyResultIfRHSIsEmpty(join_type)) {
			return OperatorResultType::FINISHED;
		}
		ConstructEmptyJoinResult(join_type, ht.has_null, state.probe_output, chunk);
		return OperatorResultType::NEED_MORE_INPUT;
	}

	if (sink.perfect_executor) {
		return sink.perfect_executor->ProbePerfectHashTable(context, input, state.probe_output, chunk,
		                                                     *state.perfect_state);
	}
	auto &scan = state.scan_structure;
	if (scan.idle) {
		state.key_chunk.Reset();
		state.key_executor.Execute(input, state.key_chunk);
		ht.Probe(scan, state.key_chunk, state.key_state, state.probe_state);
	}
	scan.Next(state.key_chunk, state.probe_output, chunk);
	if (!scan.PointersExhausted() || chunk.RowCount() > 0) {
		return OperatorResultType::HAVE_MORE_OUTPUT;
	}
	scan.idle = true;
	return OperatorResultType::NEED_MORE_INPUT;
}

//===--------------------------------------------------------------------===//
// Source: the build rows that probing left unmatched (or, for RIGHT_SEMI, matched)
//===--------------------------------------------------------------------===//
namespace {

//! Chunks of the stored rows handed out per scan range.
constexpr idx_t CHUNKS_PER_SCAN_RANGE = 8;

class HashJoinGlobalSourceState : public GlobalSourceState {
public:
	explicit HashJoinGlobalSourceState(JoinHashTable &ht) : ht(ht), chunk_count(ht.GetDataCollection().ChunkCount()) {
	}

	idx_t MaxThreads() override {
		return std::max<idx_t>(1, (chunk_count + CHUNKS_PER_SCAN_RANGE - 1) / CHUNKS_PER_SCAN_RANGE);
	}

	JoinHashTable &ht;
	idx_t chunk_count;
	std::atomic<idx_t> next_chunk {0};
};

class HashJoinLocalSourceState : public LocalSourceState {
public:
	HashJoinLocalSourceState() : addresses(LogicalType::POINTER) {
	}

	unique_ptr<JoinHashTable::JoinHTScanState> scan;
	Vector addresses;
};

} // namespace

unique_ptr<GlobalSourceState> PhysicalHashJoin::GetGlobalSourceState(ClientContext &context) const {
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	return make_uniq<HashJoinGlobalSourceState>(*sink.hash_table);
}

unique_ptr<LocalSourceState> PhysicalHashJoin::GetLocalSourceState(ExecutionContext &context,
                                                                   GlobalSourceState &gstate) const {
	return make_uniq<HashJoinLocalSourceState>();
}

SourceResultType PhysicalHashJoin::GetData(ExecutionContext &context, DataChunk &chunk,
                                           OperatorSourceInput &input) const {
	auto &gstate = input.global_state.Cast<HashJoinGlobalSourceState>();
	auto &lstate = input.local_state.Cast<HashJoinLocalSourceState>();
	while (true) {
		if (!lstate.scan || lstate.scan->iterator.Done()) {
			auto begin = gstate.next_chunk.fetch_add(CHUNKS_PER_SCAN_RANGE);
			if (begin >= gstate.chunk_count) {
				lstate.scan.reset();
				return SourceResultType::FINISHED;
			}
			auto end = std::min(begin + CHUNKS_PER_SCAN_RANGE, gstate.chunk_count);
			lstate.scan = make_uniq<JoinHashTable::JoinHTScanState>(gstate.ht.GetDataCollection(), begin, end);
		}
		gstate.ht.ScanFullOuter(*lstate.scan, lstate.addresses, chunk);
		if (chunk.RowCount() > 0) {
			return SourceResultType::HAVE_MORE_OUTPUT;
		}
	}
}

} // namespace vellum
