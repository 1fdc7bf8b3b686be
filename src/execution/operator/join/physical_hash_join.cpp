#include "vellum/execution/operator/join/physical_hash_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/join/hash_join_finalize_event.hpp"
#include "vellum/execution/operator/join/hash_join_global_sink_state.hpp"
#include "vellum/execution/operator/join/join_filter_pushdown.hpp"
#include "vellum/execution/operator/join/perfect_hash_join_executor.hpp"
#include "vellum/logging/log_type.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

#include <unordered_map>

namespace vellum {

PhysicalHashJoin::PhysicalHashJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperator &left,
                                   PhysicalOperator &right, vector<JoinCondition> conditions_p, JoinType join_type,
                                   const vector<idx_t> &left_projection_map,
                                   const vector<idx_t> &right_projection_map, idx_t estimated_cardinality,
                                   unique_ptr<JoinFilterPushdownInfo> filter_pushdown_p)
    : PhysicalComparisonJoin(physical_plan, op, PhysicalOperatorType::HASH_JOIN, std::move(conditions_p), join_type,
                             estimated_cardinality, std::move(filter_pushdown_p)) {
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
	// a build column that is a key as it stands is stored once, as the key, and output from there
	auto &right_types = right.types;
	std::unordered_map<idx_t, idx_t> key_of_column;
	for (idx_t i = 0; i < conditions.size(); i++) {
		auto &right_key = *conditions[i].right;
		if (right_key.GetExpressionClass() != ExpressionClass::BOUND_REF) {
			continue;
		}
		auto column = right_key.Cast<BoundReferenceExpression>().index;
		if (column < right_types.size() && right_types[column] == key_types[i]) {
			key_of_column.emplace(column, i);
		}
	}
	vector<idx_t> output_build_columns;
	if (right_projection_map.empty()) {
		for (idx_t i = 0; i < right_types.size(); i++) {
			output_build_columns.push_back(i);
		}
	} else {
		output_build_columns = right_projection_map;
	}
	for (auto column : output_build_columns) {
		if (column >= right_types.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", column,
			                        right_types.size());
		}
		auto &type = right_types[column];
		auto key = key_of_column.find(column);
		if (key != key_of_column.end()) {
			build_output_columns.column_indexes.push_back(key->second);
		} else {
			build_payload_columns.column_indexes.push_back(column);
			build_payload_columns.column_types.push_back(type);
			build_output_columns.column_indexes.push_back(conditions.size() + build_payload_columns.column_indexes.size() -
			                                              1);
		}
		build_output_columns.column_types.push_back(type);
		output_layout_columns.push_back(build_output_columns.column_indexes.back());
	}
}

InsertionOrderPreservingMap<std::string> PhysicalHashJoin::ParamsToString() const {
	return PhysicalComparisonJoin::ParamsToString();
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
HashJoinGlobalSinkState::HashJoinGlobalSinkState(ClientContext &context, const PhysicalHashJoin &op)
    : context(context), op(op) {
	thread_count = NumericCast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
	memory_state = TemporaryMemoryManager::Get(context).Register(context);
	hash_table = make_uniq<JoinHashTable>(context, op, op.conditions, op.build_payload_columns.column_types,
	                                      op.join_type, op.output_layout_columns);
	perfect_executor = make_uniq<PerfectHashJoinExecutor>(op, *hash_table);
	probe_types = op.children[0].get().types;
	probe_types.emplace_back(LogicalType::HASH);
	if (op.filter_pushdown) {
		// without key statistics the perfect join is only decided at Finalize, so the key
		// summary is always gathered
		filter_pushdown_skipped = false;
		filter_global_state = op.filter_pushdown->GetGlobalState(context, op);
	}
}

//! Writes an event of the join to the log, building the message only when it is kept.
static void LogHashJoinEvent(ClientContext &context, const PhysicalHashJoin &op, const std::string &event,
                             const vector<std::pair<std::string, std::string>> &info) {
	auto &logger = Logger::Get(context);
	if (!logger.ShouldLog(PhysicalOperatorLogType::NAME, PhysicalOperatorLogType::LEVEL)) {
		return;
	}
	logger.WriteLog(PhysicalOperatorLogType::NAME, PhysicalOperatorLogType::LEVEL,
	                PhysicalOperatorLogType::ConstructLogMessage(op, "PhysicalHashJoin", event, info));
}

HashJoinGlobalSinkState::~HashJoinGlobalSinkState() {
	LogHashJoinEvent(context, op, "GetData",
	                 {{"total_probe_matches", std::to_string(hash_table->probe_match_count.load())}});
}

void HashJoinGlobalSinkState::InitializeProbeSpill() {
	std::lock_guard<std::mutex> guard(lock);
	if (!spill) {
		spill = make_uniq<JoinHashTable::ProbeSpill>(*hash_table, context, probe_types);
	}
}

void HashJoinGlobalSinkState::ScheduleFinalize(Pipeline &pipeline, Event &event) {
	if (hash_table->GetDataCollection().Count() == 0) {
		hash_table->finalized = true;
		return;
	}
	hash_table->AllocatePointerTable();
	auto init_event = make_shared_ptr<HashJoinTableInitEvent>(pipeline, *this);
	event.InsertEvent(init_event);
	init_event->InsertEvent(make_shared_ptr<HashJoinFinalizeEvent>(pipeline, *this));
}

bool KeysAreSkewed(const HashJoinGlobalSinkState &sink) {
	auto largest = sink.largest_partition_size + sink.hash_table->PointerTableSize(sink.largest_partition_count);
	return static_cast<double>(largest) / static_cast<double>(sink.total_size) > 0.33;
}

//! The bytes a probe row of these types takes in a partitioned collection: values, hash and
//! validity bits.
static idx_t ProbeRowWidth(const vector<LogicalType> &types, bool &all_constant) {
	idx_t width = sizeof(hash_t);
	all_constant = true;
	for (auto &type : types) {
		width += GetTypeIdSize(type.InternalType());
		all_constant = all_constant && TypeIsConstantSize(type.InternalType());
	}
	return width + (types.size() + 7) / 8;
}

idx_t GetPartitioningSpaceRequirement(ClientContext &context, const vector<LogicalType> &types, idx_t radix_bits,
                                      idx_t thread_count) {
	auto &buffer_manager = BufferManager::GetBufferManager(context);
	bool all_constant;
	const auto row_width = ProbeRowWidth(types, all_constant);
	// a row wider than a block takes a block of its own
	const auto rows_per_block = std::max<idx_t>(buffer_manager.GetBlockSize() / row_width, 1);
	auto blocks_per_chunk = (DEFAULT_VECTOR_CAPACITY + rows_per_block) / rows_per_block + 1;
	if (!all_constant) {
		blocks_per_chunk += 2;
	}
	return blocks_per_chunk * buffer_manager.GetBlockAllocSize() * thread_count * (idx_t(1) << radix_bits);
}

namespace {

class HashJoinLocalSinkState : public LocalSinkState {
public:
	HashJoinLocalSinkState(ExecutionContext &context, const PhysicalHashJoin &op, HashJoinGlobalSinkState &gstate)
	    : key_executor(context.client) {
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
		gstate.open_local_states++;
		if (op.filter_pushdown) {
			filter_local_state = op.filter_pushdown->GetLocalState(*gstate.filter_global_state);
		}
	}

	PartitionedTupleDataAppendState append_state;
	ExpressionExecutor key_executor;
	DataChunk key_chunk;
	DataChunk payload_chunk;
	unique_ptr<JoinHashTable> local_table;
	unique_ptr<JoinFilterLocalState> filter_local_state;
};

} // namespace

unique_ptr<GlobalSinkState> PhysicalHashJoin::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<HashJoinGlobalSinkState>(context, *this);
}

unique_ptr<LocalSinkState> PhysicalHashJoin::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<HashJoinLocalSinkState>(context, *this, sink_state->Cast<HashJoinGlobalSinkState>());
}

SinkResultType PhysicalHashJoin::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &lstate = input.local_state.Cast<HashJoinLocalSinkState>();
	lstate.key_chunk.Reset();
	lstate.key_executor.Execute(chunk, lstate.key_chunk);
	if (filter_pushdown && !input.global_state.Cast<HashJoinGlobalSinkState>().filter_pushdown_skipped) {
		filter_pushdown->Sink(lstate.key_chunk, *lstate.filter_local_state);
	}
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
	lstate.local_table->FinishAppend(lstate.append_state);
	std::lock_guard<std::mutex> guard(gstate.lock);
	gstate.local_tables.push_back(std::move(lstate.local_table));
	if (gstate.local_tables.size() == gstate.open_local_states) {
		// no reservation until Finalize asks for one
		gstate.memory_state->SetZero();
	}
	if (filter_pushdown && !gstate.filter_pushdown_skipped) {
		filter_pushdown->Combine(*gstate.filter_global_state, *lstate.filter_local_state);
	}
	return SinkCombineResultType::FINISHED;
}

void PhysicalHashJoin::PrepareFinalize(ClientContext &context, GlobalSinkState &global_state) const {
	auto &gstate = global_state.Cast<HashJoinGlobalSinkState>();
	auto &ht = *gstate.hash_table;
	gstate.total_size =
	    ht.GetTotalSize(gstate.local_tables, gstate.largest_partition_size, gstate.largest_partition_count);
	auto &probe_child_types = children[0].get().types;
	gstate.probe_partitioning_size =
	    GetPartitioningSpaceRequirement(context, probe_child_types, ht.GetRadixBits(), gstate.thread_count);
	gstate.memory_state->SetMinimumReservation(gstate.largest_partition_size +
	                                           ht.PointerTableSize(gstate.largest_partition_count) +
	                                           gstate.probe_partitioning_size);
	bool all_constant;
	gstate.memory_state->SetMaterializationPenalty(ProbeRowWidth(probe_child_types, all_constant));
	gstate.memory_state->SetRemainingSize(gstate.total_size);
}

//! Builds the perfect hash table when the join qualifies; otherwise drops the executor. The
//! key bounds come from the filter pushdown's summary when there is one, else from the stored
//! keys.
static bool TryPerfectHashJoin(HashJoinGlobalSinkState &gstate, Value min, Value max) {
	auto &executor = gstate.perfect_executor;
	auto &ht = *gstate.hash_table;
	if (executor && ht.Count() > 0 && ht.Count() <= PerfectHashJoinExecutor::MAX_KEY_RANGE + 1) {
		if (min.IsNull() || max.IsNull()) {
			executor->ComputeKeyBounds(min, max);
		}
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
	auto &memory_state = *gstate.memory_state;

	memory_state.UpdateReservation(context);
	const auto reservation = memory_state.GetReservation();
	gstate.external = reservation < gstate.total_size;
	if (gstate.external) {
		// a fuller pointer table may keep the join in memory after all
		ht.load_factor = 1.5;
		idx_t largest_size;
		idx_t largest_count;
		auto new_total_size = ht.GetTotalSize(gstate.local_tables, largest_size, largest_count);
		if (new_total_size < reservation) {
			memory_state.SetMinimumReservation(new_total_size);
			memory_state.SetRemainingSizeAndUpdateReservation(context, new_total_size);
			gstate.total_size = new_total_size;
			gstate.largest_partition_size = largest_size;
			gstate.largest_partition_count = largest_count;
			gstate.external = false;
		}
	}

	LogHashJoinEvent(context, *this, "Finalize", {{"external", gstate.external ? "1" : "0"}});
	if (gstate.external) {
		gstate.perfect_executor.reset();
		const auto largest_ht_size =
		    gstate.largest_partition_size + ht.PointerTableSize(gstate.largest_partition_count);
		// a partition holding 80 % of the data or more is not worth splitting further
		if (static_cast<double>(largest_ht_size) < 0.8 * static_cast<double>(gstate.total_size) &&
		    reservation < largest_ht_size + gstate.probe_partitioning_size) {
			const auto radix_bits_before = ht.GetRadixBits();
			ht.SetRepartitionRadixBits(reservation, gstate.largest_partition_size, gstate.largest_partition_count);
			LogHashJoinEvent(context, *this, "Repartition",
			                 {{"partitions_before", std::to_string(idx_t(1) << radix_bits_before)},
			                  {"partitions_after", std::to_string(idx_t(1) << ht.GetRadixBits())}});
			event.InsertEvent(make_shared_ptr<HashJoinRepartitionEvent>(pipeline, *this, gstate, gstate.local_tables));
			return SinkFinalizeType::READY;
		}
		for (auto &local_table : gstate.local_tables) {
			ht.Merge(*local_table);
		}
		gstate.local_tables.clear();
		const auto budget =
		    reservation > gstate.probe_partitioning_size ? reservation - gstate.probe_partitioning_size : 0;
		ht.PrepareExternalFinalize(budget);
		gstate.ScheduleFinalize(pipeline, event);
		return SinkFinalizeType::READY;
	}

	for (auto &local_table : gstate.local_tables) {
		ht.Merge(*local_table);
	}
	gstate.local_tables.clear();
	ht.Unpartition();
	Value min(LogicalType::SQLNULL);
	Value max(LogicalType::SQLNULL);
	if (filter_pushdown && !gstate.filter_pushdown_skipped && ht.Count() > 0) {
		auto min_max = filter_pushdown->Finalize(context, &ht, *gstate.filter_global_state, *this);
		min = min_max->columns[0].GetValue(0);
		max = min_max->columns[1].GetValue(0);
	}
	if (!TryPerfectHashJoin(gstate, min, max)) {
		gstate.ScheduleFinalize(pipeline, event);
	} else {
		ht.finalized = true;
	}
	if (ht.GetDataCollection().Count() == 0 && EmptyResultIfRHSIsEmpty(join_type)) {
		return SinkFinalizeType::NO_OUTPUT_POSSIBLE;
	}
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
	unique_ptr<OperatorState> perfect_state;
	//! Set once the thread has its spill handle.
	bool spill_registered = false;
	JoinHashTable::ProbeSpillLocalAppendState spill_handle;
	JoinHashTable::ProbeState probe_state;
	DataChunk spill_chunk;
};

} // namespace

unique_ptr<OperatorState> PhysicalHashJoin::GetOperatorState(ExecutionContext &context) const {
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	auto state = make_uniq<HashJoinOperatorState>(context, *this, *sink.hash_table);
	if (sink.perfect_executor) {
		state->perfect_state = sink.perfect_executor->GetOperatorState(context);
	}
	if (sink.external) {
		state->spill_chunk.Initialize(context.client, sink.probe_types);
		sink.InitializeProbeSpill();
	}
	return std::move(state);
}

OperatorResultType PhysicalHashJoin::ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                     GlobalOperatorState &gstate, OperatorState &state_p) const {
	auto &state = state_p.Cast<HashJoinOperatorState>();
	auto &sink = sink_state->Cast<HashJoinGlobalSinkState>();
	auto &ht = *sink.hash_table;

	auto reference_probe_output = [&]() {
		state.probe_output.Reset();
		for (idx_t i = 0; i < probe_output_columns.column_indexes.size(); i++) {
			state.probe_output.columns[i].Reference(input.columns[probe_output_columns.column_indexes[i]]);
		}
		state.probe_output.SetRowCount(input.RowCount());
	};

	if (ht.Count() == 0) {
		if (EmptyResultIfRHSIsEmpty(join_type)) {
			return OperatorResultType::FINISHED;
		}
		reference_probe_output();
		ConstructEmptyJoinResult(join_type, ht.has_null, state.probe_output, chunk);
		return OperatorResultType::NEED_MORE_INPUT;
	}

	if (sink.perfect_executor) {
		reference_probe_output();
		return sink.perfect_executor->ProbePerfectHashTable(context, input, state.probe_output, chunk,
		                                                     *state.perfect_state);
	}
	if (sink.external && !state.spill_registered) {
		sink.InitializeProbeSpill();
		state.spill_handle = sink.spill->RegisterThread();
		state.spill_registered = true;
	}
	auto &scan = state.scan_structure;
	if (scan.idle) {
		state.key_chunk.Reset();
		state.key_executor.Execute(input, state.key_chunk);
		if (sink.external) {
			// rows of partitions outside this pass are spilled and the input shrinks to the rest
			ht.ProbeAndSpill(scan, state.key_chunk, state.key_state, state.probe_state, input, *sink.spill,
			                 state.spill_handle, state.spill_chunk);
		} else {
			ht.Probe(scan, state.key_chunk, state.key_state, state.probe_state);
		}
	}
	reference_probe_output();
	scan.Next(state.key_chunk, state.probe_output, chunk);
	if (!scan.PointersExhausted() || chunk.RowCount() > 0) {
		return OperatorResultType::HAVE_MORE_OUTPUT;
	}
	scan.idle = true;
	return OperatorResultType::NEED_MORE_INPUT;
}

} // namespace vellum
