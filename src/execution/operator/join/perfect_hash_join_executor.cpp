#include "vellum/execution/operator/join/perfect_hash_join_executor.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"

namespace vellum {

PerfectHashJoinState::PerfectHashJoinState(ClientContext &context, const PhysicalHashJoin &join)
    : probe_executor(context), build_sel(DEFAULT_VECTOR_CAPACITY), probe_sel(DEFAULT_VECTOR_CAPACITY) {
	join_keys.Initialize(context, join.key_types);
	for (auto &condition : join.conditions) {
		probe_executor.AddExpression(*condition.left);
	}
}

PerfectHashJoinExecutor::PerfectHashJoinExecutor(const PhysicalHashJoin &join, JoinHashTable &hash_table)
    : join(join), hash_table(hash_table), build_min(LogicalType::SQLNULL), build_max(LogicalType::SQLNULL),
      build_small(false), build_dense(false), key_range(0), distinct_keys(0) {
}

static bool IsNestedType(const LogicalType &type) {
	auto physical = type.InternalType();
	return physical == PhysicalType::LIST || physical == PhysicalType::STRUCT || physical == PhysicalType::ARRAY;
}

//! The value as a signed 128-bit integer; false for NULL and non-integers.
static bool ExtractKey(const Value &value, hugeint_t &result) {
	if (value.IsNull()) {
		return false;
	}
	switch (value.type().InternalType()) {
	case PhysicalType::INT8:
	case PhysicalType::INT16:
	case PhysicalType::INT32:
	case PhysicalType::INT64:
		result = hugeint_t(value.GetValue<int64_t>());
		return true;
	case PhysicalType::UINT8:
	case PhysicalType::UINT16:
	case PhysicalType::UINT32:
	case PhysicalType::UINT64:
		result = hugeint_t(value.GetValue<uint64_t>());
		return true;
	default:
		return false;
	}
}

bool PerfectHashJoinExecutor::CanDoPerfectHashJoin(const PhysicalHashJoin &op, const Value &min, const Value &max) {
	if (build_small) {
		return true;
	}
	if (op.join_type != JoinType::INNER || op.conditions.size() != 1 ||
	    op.conditions[0].comparison != ExpressionType::COMPARE_EQUAL ||
	    !TypeIsInteger(op.conditions[0].left->return_type.InternalType())) {
		return false;
	}
	for (auto &type : op.children[1].get().types) {
		if (IsNestedType(type)) {
			return false;
		}
	}
	build_min = min;
	build_max = max;
	hugeint_t min_key;
	hugeint_t max_key;
	if (!ExtractKey(min, min_key) || !ExtractKey(max, max_key)) {
		return false;
	}
	if (max_key < min_key) {
		return false;
	}
	auto range = max_key - min_key;
	if (range > hugeint_t(static_cast<int64_t>(MAX_KEY_RANGE))) {
		return false;
	}
	key_range = static_cast<idx_t>(range.lower);
	if (hash_table.Count() > key_range + 1) {
		return false;
	}
	build_small = true;
	return true;
}

template <class T>
static void TemplatedKeyBounds(Vector &keys, idx_t count, Value &min, Value &max) {
	auto data = FlatVector::GetData<T>(keys);
	auto &validity = FlatVector::Validity(keys);
	bool any = false;
	T lowest = 0;
	T highest = 0;
	for (idx_t i = 0; i < count; i++) {
		if (!validity.RowIsValid(i)) {
			continue;
		}
		if (!any || data[i] < lowest) {
			lowest = data[i];
		}
		if (!any || data[i] > highest) {
			highest = data[i];
		}
		any = true;
	}
	if (any) {
		min = Value::CreateValue<T>(lowest);
		max = Value::CreateValue<T>(highest);
	}
}

void PerfectHashJoinExecutor::ComputeKeyBounds(Value &min, Value &max) {
	min = Value(LogicalType::SQLNULL);
	max = Value(LogicalType::SQLNULL);
	auto &collection = hash_table.GetDataCollection();
	auto count = collection.Count();
	if (count == 0) {
		return;
	}
	Vector addresses(LogicalType::POINTER, count);
	JoinHashTable::JoinHTScanState state(collection, 0, collection.ChunkCount(),
	                                     TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
	auto key_count = hash_table.FillWithHTOffsets(state, addresses);
	auto &key_type = hash_table.condition_types[0];
	Vector keys(key_type, key_count);
	collection.Gather(addresses, *FlatVector::IncrementalSelectionVector(), key_count, 0, keys,
	                  *FlatVector::IncrementalSelectionVector(), nullptr);
	switch (key_type.InternalType()) {
	case PhysicalType::INT8:
		return TemplatedKeyBounds<int8_t>(keys, key_count, min, max);
	case PhysicalType::INT16:
		return TemplatedKeyBounds<int16_t>(keys, key_count, min, max);
	case PhysicalType::INT32:
		return TemplatedKeyBounds<int32_t>(keys, key_count, min, max);
	case PhysicalType::INT64:
		return TemplatedKeyBounds<int64_t>(keys, key_count, min, max);
	case PhysicalType::UINT8:
		return TemplatedKeyBounds<uint8_t>(keys, key_count, min, max);
	case PhysicalType::UINT16:
		return TemplatedKeyBounds<uint16_t>(keys, key_count, min, max);
	case PhysicalType::UINT32:
		return TemplatedKeyBounds<uint32_t>(keys, key_count, min, max);
	case PhysicalType::UINT64:
		return TemplatedKeyBounds<uint64_t>(keys, key_count, min, max);
	default:
		return;
	}
}

bool PerfectHashJoinExecutor::BuildPerfectHashTable(const LogicalType &key_type) {
	auto slots = key_range + 1;
	for (auto &type : join.build_output_columns.column_types) {
		build_columns.emplace_back(type, slots);
	}
	key_present = make_unsafe_uniq_array<bool>(slots);
	std::fill_n(key_present.get(), slots, false);
	return FullScanHashTable(key_type);
}

bool PerfectHashJoinExecutor::FullScanHashTable(const LogicalType &key_type) {
	auto &collection = hash_table.GetDataCollection();
	auto count = collection.Count();
	Vector addresses(LogicalType::POINTER, std::max<idx_t>(count, 1));
	idx_t key_count = 0;
	if (collection.ChunkCount() > 0) {
		JoinHashTable::JoinHTScanState state(collection, 0, collection.ChunkCount(),
		                                     TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
		key_count = hash_table.FillWithHTOffsets(state, addresses);
	}
	Vector keys(key_type, std::max<idx_t>(key_count, 1));
	collection.Gather(addresses, *FlatVector::IncrementalSelectionVector(), key_count, 0, keys,
	                  *FlatVector::IncrementalSelectionVector(), nullptr);
	SelectionVector slot_sel(key_count + 1);
	SelectionVector row_sel(key_count + 1);
	if (!FillSelectionVectorSwitchBuild(keys, slot_sel, row_sel, key_count)) {
		return false;
	}
	if (distinct_keys == key_range + 1 && !hash_table.has_null) {
		build_dense = true;
	}
	auto slots = key_range + 1;
	for (idx_t i = 0; i < build_columns.size(); i++) {
		auto &vector = build_columns[i];
		if (slots > DEFAULT_VECTOR_CAPACITY) {
			FlatVector::Validity(vector).Initialize(slots);
		}
		collection.Gather(addresses, row_sel, distinct_keys, hash_table.output_columns[i], vector, slot_sel, nullptr);
	}
	return true;
}

template <class T>
bool PerfectHashJoinExecutor::TemplatedFillSelectionVectorBuild(Vector &source, SelectionVector &slot_sel,
                                                                SelectionVector &row_sel, idx_t count) {
	if (build_min.IsNull() || build_max.IsNull()) {
		return false;
	}
	auto min_value = build_min.GetValue<T>();
	auto max_value = build_max.GetValue<T>();
	UnifiedVectorFormat format;
	source.ToUnifiedFormat(count, format);
	auto data = UnifiedVectorFormat::GetData<T>(format);
	idx_t position = 0;
	for (idx_t i = 0; i < count; i++) {
		auto key = data[format.sel->GetIndex(i)];
		if (key < min_value || key > max_value) {
			continue;
		}
		auto slot = static_cast<idx_t>(key - min_value);
		if (key_present[slot]) {
			return false;
		}
		key_present[slot] = true;
		distinct_keys++;
		slot_sel.SetIndex(position, slot);
		row_sel.SetIndex(position, i);
		position++;
	}
	return true;
}

bool PerfectHashJoinExecutor::FillSelectionVectorSwitchBuild(Vector &source, SelectionVector &slot_sel,
                                                             SelectionVector &row_sel, idx_t count) {
	switch (source.GetType().InternalType()) {
	case PhysicalType::INT8:
		return TemplatedFillSelectionVectorBuild<int8_t>(source, slot_sel, row_sel, count);
	case PhysicalType::INT16:
		return TemplatedFillSelectionVectorBuild<int16_t>(source, slot_sel, row_sel, count);
	case PhysicalType::INT32:
		return TemplatedFillSelectionVectorBuild<int32_t>(source, slot_sel, row_sel, count);
	case PhysicalType::INT64:
		return TemplatedFillSelectionVectorBuild<int64_t>(source, slot_sel, row_sel, count);
	case PhysicalType::UINT8:
		return TemplatedFillSelectionVectorBuild<uint8_t>(source, slot_sel, row_sel, count);
	case PhysicalType::UINT16:
		return TemplatedFillSelectionVectorBuild<uint16_t>(source, slot_sel, row_sel, count);
	case PhysicalType::UINT32:
		return TemplatedFillSelectionVectorBuild<uint32_t>(source, slot_sel, row_sel, count);
	case PhysicalType::UINT64:
		return TemplatedFillSelectionVectorBuild<uint64_t>(source, slot_sel, row_sel, count);
	default:
		throw NotImplementedException("Type not supported for perfect hash join");
	}
}

unique_ptr<OperatorState> PerfectHashJoinExecutor::GetOperatorState(ExecutionContext &context) {
	return make_uniq<PerfectHashJoinState>(context.client, join);
}

template <class T>
void PerfectHashJoinExecutor::TemplatedFillSelectionVectorProbe(Vector &source, SelectionVector &build_sel,
                                                                SelectionVector &probe_sel, idx_t count,
                                                                idx_t &match_count) {
	auto min_value = build_min.GetValue<T>();
	auto max_value = build_max.GetValue<T>();
	UnifiedVectorFormat format;
	source.ToUnifiedFormat(count, format);
	auto data = UnifiedVectorFormat::GetData<T>(format);
	for (idx_t i = 0; i < count; i++) {
		auto index = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(index)) {
			continue;
		}
		auto key = data[index];
		if (key < min_value || key > max_value) {
			continue;
		}
		auto slot = static_cast<idx_t>(key - min_value);
		if (key_present[slot]) {
			build_sel.SetIndex(match_count, slot);
			probe_sel.SetIndex(match_count, i);
			match_count++;
		}
	}
}

void PerfectHashJoinExecutor::FillSelectionVectorSwitchProbe(Vector &source, SelectionVector &build_sel,
                                                             SelectionVector &probe_sel, idx_t count,
                                                             idx_t &match_count) {
	switch (source.GetType().InternalType()) {
	case PhysicalType::INT8:
		return TemplatedFillSelectionVectorProbe<int8_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::INT16:
		return TemplatedFillSelectionVectorProbe<int16_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::INT32:
		return TemplatedFillSelectionVectorProbe<int32_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::INT64:
		return TemplatedFillSelectionVectorProbe<int64_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::UINT8:
		return TemplatedFillSelectionVectorProbe<uint8_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::UINT16:
		return TemplatedFillSelectionVectorProbe<uint16_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::UINT32:
		return TemplatedFillSelectionVectorProbe<uint32_t>(source, build_sel, probe_sel, count, match_count);
	case PhysicalType::UINT64:
		return TemplatedFillSelectionVectorProbe<uint64_t>(source, build_sel, probe_sel, count, match_count);
	default:
		throw NotImplementedException("Type not supported");
	}
}

OperatorResultType PerfectHashJoinExecutor::ProbePerfectHashTable(ExecutionContext &context, DataChunk &input,
                                                                  DataChunk &probe_output, DataChunk &result,
                                                                  OperatorState &state_p) {
	auto &state = state_p.Cast<PerfectHashJoinState>();
	state.join_keys.Reset();
	state.probe_executor.Execute(input, state.join_keys);
	idx_t match_count = 0;
	FillSelectionVectorSwitchProbe(state.join_keys.columns[0], state.build_sel, state.probe_sel,
	                               state.join_keys.RowCount(), match_count);
	if (build_dense && match_count == state.join_keys.RowCount()) {
		for (idx_t i = 0; i < probe_output.ColumnCount(); i++) {
			result.columns[i].Reference(probe_output.columns[i]);
		}
	} else {
		result.Slice(probe_output, state.probe_sel, match_count);
	}
	auto probe_columns = probe_output.ColumnCount();
	for (idx_t i = 0; i < build_columns.size(); i++) {
		auto &column = result.columns[probe_columns + i];
		column.Reference(build_columns[i]);
		column.Slice(state.build_sel, match_count);
	}
	result.SetRowCount(match_count);
	return OperatorResultType::NEED_MORE_INPUT;
}

} // namespace vellum
