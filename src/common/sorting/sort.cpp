// Stand-in for the sort engine (see sort.hpp): materialize, then a stable comparison sort over
// the ORDER BY values.

#include "vellum/common/sorting/sort.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/value_operations/value_operations.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_context.hpp"

#include <algorithm>
#include <numeric>

namespace vellum {

namespace {

//! The values of one ORDER BY key for every stored row. Keys whose values are integers of at
//! most 64 bits (and not an enum, whose order is its own) are compared as plain integers; every
//! other type goes through value comparison.
struct SortKeyColumn {
	bool as_integer = false;
	PhysicalType physical_type = PhysicalType::INVALID;
	vector<int64_t> integers;
	vector<bool> nulls;
	vector<Value> values;

	void Append(const Value &value) {
		if (!as_integer) {
			values.push_back(value);
			return;
		}
		nulls.push_back(value.IsNull());
		integers.push_back(value.IsNull() ? 0 : StoredInteger(value));
	}
	//! The value as stored (a DECIMAL's unscaled integer, a DATE's day number), widened.
	int64_t StoredInteger(const Value &value) const {
		switch (physical_type) {
		case PhysicalType::BOOL:
			return value.GetValueUnsafe<bool>() ? 1 : 0;
		case PhysicalType::INT8:
			return value.GetValueUnsafe<int8_t>();
		case PhysicalType::INT16:
			return value.GetValueUnsafe<int16_t>();
		case PhysicalType::INT32:
			return value.GetValueUnsafe<int32_t>();
		case PhysicalType::INT64:
			return value.GetValueUnsafe<int64_t>();
		case PhysicalType::UINT8:
			return value.GetValueUnsafe<uint8_t>();
		case PhysicalType::UINT16:
			return value.GetValueUnsafe<uint16_t>();
		case PhysicalType::UINT32:
			return value.GetValueUnsafe<uint32_t>();
		default:
			throw InternalException("Sort key of physical type %s read as an integer", TypeIdToString(physical_type));
		}
	}
	bool IsNull(idx_t row) const { return as_integer ? bool(nulls[row]) : values[row].IsNull(); }
	//! -1, 0 or 1 for two rows of which neither is NULL.
	int Compare(idx_t a, idx_t b) const {
		if (as_integer) {
			return integers[a] < integers[b] ? -1 : integers[a] > integers[b] ? 1 : 0;
		}
		if (ValueOperations::LessThan(values[a], values[b])) {
			return -1;
		}
		return ValueOperations::GreaterThan(values[a], values[b]) ? 1 : 0;
	}
};

bool ComparesAsInteger(const LogicalType &type) {
	if (type.id() == LogicalTypeId::ENUM) {
		return false;
	}
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
	case PhysicalType::INT16:
	case PhysicalType::INT32:
	case PhysicalType::INT64:
	case PhysicalType::UINT8:
	case PhysicalType::UINT16:
	case PhysicalType::UINT32:
		return true;
	default:
		return false;
	}
}

//! Whether row a sorts before row b by the ORDER BY keys.
bool RowLessThan(const vector<SortKeyColumn> &keys, const vector<OrderType> &order_types,
                 const vector<OrderByNullType> &null_orders, idx_t a, idx_t b) {
	for (idx_t k = 0; k < keys.size(); k++) {
		auto &key = keys[k];
		bool left_null = key.IsNull(a);
		bool right_null = key.IsNull(b);
		if (left_null || right_null) {
			if (left_null && right_null) {
				continue;
			}
			// NULLS LAST unless asked otherwise, whatever the direction.
			bool nulls_first = null_orders[k] == OrderByNullType::NULLS_FIRST;
			return left_null == nulls_first;
		}
		auto comparison = key.Compare(a, b);
		if (comparison != 0) {
			return (comparison < 0) != (order_types[k] == OrderType::DESCENDING);
		}
	}
	return false;
}

} // namespace

SortGlobalSinkState::~SortGlobalSinkState() = default;

SortLocalSinkState::SortLocalSinkState(ClientContext &context, const vector<unique_ptr<Expression>> &key_expressions)
    : key_executor(context, key_expressions) {}

SortLocalSinkState::~SortLocalSinkState() = default;

SortGlobalSourceState::SortGlobalSourceState(SortGlobalSinkState &sink) : sink(sink) {}

SortGlobalSourceState::~SortGlobalSourceState() = default;

idx_t SortGlobalSourceState::MaxThreads() {
	auto rows = sink.sorted_rows.size();
	if (rows == 0) {
		return 1;
	}
	return (rows + DEFAULT_VECTOR_CAPACITY - 1) / DEFAULT_VECTOR_CAPACITY;
}

SortLocalSourceState::~SortLocalSourceState() = default;

Sort::Sort(ClientContext &context, const vector<BoundOrderByNode> &orders, const vector<LogicalType> &input_types,
           vector<idx_t> projection_map_p, bool is_index_sort)
    : projection_map(std::move(projection_map_p)), is_index_sort(is_index_sort) {
	for (auto &order : orders) {
		key_expressions.push_back(order.expression->Copy());
		order_types.push_back(order.type);
		null_orders.push_back(order.null_order);
		key_types.push_back(order.expression->return_type);
	}
	if (projection_map.empty()) {
		projection_map.resize(input_types.size());
		std::iota(projection_map.begin(), projection_map.end(), idx_t(0));
	}
	row_types = key_types;
	for (auto column : projection_map) {
		output_types.push_back(input_types[column]);
		row_types.push_back(input_types[column]);
	}
}

Sort::~Sort() = default;

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<SortGlobalSinkState> Sort::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<SortGlobalSinkState>();
}

unique_ptr<SortLocalSinkState> Sort::GetLocalSinkState(ExecutionContext &context) const {
	auto state = make_uniq<SortLocalSinkState>(context.client, key_expressions);
	state->key_chunk.Initialize(Allocator::Get(context.client), key_types);
	state->row_chunk.InitializeEmpty(row_types);
	state->rows = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), row_types);
	state->rows->InitializeAppend(state->append_state);
	return state;
}

SinkResultType Sort::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &state = input.local_state.Cast<SortLocalSinkState>();
	state.key_chunk.Reset();
	state.key_executor.Execute(chunk, state.key_chunk);
	for (idx_t i = 0; i < key_types.size(); i++) {
		state.row_chunk.columns[i].Reference(state.key_chunk.columns[i]);
	}
	for (idx_t i = 0; i < projection_map.size(); i++) {
		state.row_chunk.columns[key_types.size() + i].Reference(chunk.columns[projection_map[i]]);
	}
	state.row_chunk.SetRowCount(chunk.RowCount());
	state.rows->Append(state.append_state, state.row_chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType Sort::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<SortGlobalSinkState>();
	auto &state = input.local_state.Cast<SortLocalSinkState>();
	auto count = state.rows->Count();
	if (count == 0) {
		return SinkCombineResultType::FINISHED;
	}
	std::lock_guard<std::mutex> guard(gstate.lock);
	if (!gstate.rows) {
		gstate.rows = std::move(state.rows);
	} else {
		gstate.rows->Combine(*state.rows);
	}
	gstate.sunk_rows += count;
	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType Sort::Finalize(ClientContext &context, OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<SortGlobalSinkState>();
	if (!gstate.rows || gstate.rows->Count() == 0) {
		return SinkFinalizeType::NO_OUTPUT_POSSIBLE;
	}
	// Own copies of every stored chunk, so that rows can be gathered in any order.
	ColumnDataScanState scan_state;
	gstate.rows->InitializeScan(scan_state, ColumnDataScanProperties::DISALLOW_ZERO_COPY);
	vector<SortKeyColumn> keys(key_types.size());
	for (idx_t k = 0; k < key_types.size(); k++) {
		keys[k].as_integer = ComparesAsInteger(key_types[k]);
		keys[k].physical_type = key_types[k].InternalType();
	}
	vector<std::pair<uint32_t, uint32_t>> positions;
	while (true) {
		auto chunk = make_uniq<DataChunk>();
		gstate.rows->InitializeScanChunk(*chunk);
		if (!gstate.rows->Scan(scan_state, *chunk)) {
			break;
		}
		auto chunk_index = static_cast<uint32_t>(gstate.chunks.size());
		for (idx_t row = 0; row < chunk->RowCount(); row++) {
			for (idx_t k = 0; k < key_types.size(); k++) {
				keys[k].Append(chunk->GetValue(k, row));
			}
			positions.emplace_back(chunk_index, static_cast<uint32_t>(row));
		}
		gstate.chunks.push_back(std::move(chunk));
	}
	gstate.rows.reset();

	vector<idx_t> order(positions.size());
	std::iota(order.begin(), order.end(), idx_t(0));
	std::stable_sort(order.begin(), order.end(),
	                 [&](idx_t a, idx_t b) { return RowLessThan(keys, order_types, null_orders, a, b); });
	gstate.sorted_rows.reserve(order.size());
	for (auto index : order) {
		gstate.sorted_rows.push_back(positions[index]);
	}
	return SinkFinalizeType::READY;
}

ProgressData Sort::GetSinkProgress(ClientContext &context, GlobalSinkState &gstate_p, ProgressData input) const {
	auto &gstate = gstate_p.Cast<SortGlobalSinkState>();
	input.done = input.done * 0.5 + static_cast<double>(gstate.sunk_rows.load()) * 0.5;
	return input;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<SortGlobalSourceState> Sort::GetGlobalSourceState(ClientContext &context, GlobalSinkState &gstate) const {
	return make_uniq<SortGlobalSourceState>(gstate.Cast<SortGlobalSinkState>());
}

unique_ptr<SortLocalSourceState> Sort::GetLocalSourceState(ExecutionContext &context,
                                                           GlobalSourceState &gstate) const {
	return make_uniq<SortLocalSourceState>();
}

SourceResultType Sort::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	auto &gstate = input.global_state.Cast<SortGlobalSourceState>();
	auto &lstate = input.local_state.Cast<SortLocalSourceState>();
	auto &sorted_rows = gstate.sink.sorted_rows;
	auto chunk_index = gstate.next_chunk++;
	auto start = chunk_index * DEFAULT_VECTOR_CAPACITY;
	if (start >= sorted_rows.size()) {
		return SourceResultType::FINISHED;
	}
	auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, sorted_rows.size() - start);
	auto key_count = key_types.size();
	SelectionVector sel(1);
	for (idx_t row = 0; row < count; row++) {
		auto &position = sorted_rows[start + row];
		auto &source = *gstate.sink.chunks[position.first];
		sel.SetIndex(0, position.second);
		for (idx_t column = 0; column < output_types.size(); column++) {
			VectorOperations::Copy(source.columns[key_count + column], chunk.columns[column], sel, 1, 0, row);
		}
	}
	chunk.SetRowCount(count);
	lstate.batch_index = chunk_index;
	gstate.rows_read += count;
	return SourceResultType::HAVE_MORE_OUTPUT;
}

OperatorPartitionData Sort::GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
                                             LocalSourceState &lstate,
                                             const OperatorPartitionInfo &partition_info) const {
	return OperatorPartitionData(lstate.Cast<SortLocalSourceState>().batch_index);
}

ProgressData Sort::GetProgress(ClientContext &context, GlobalSourceState &gstate_p) const {
	auto &gstate = gstate_p.Cast<SortGlobalSourceState>();
	ProgressData result;
	result.done = static_cast<double>(gstate.rows_read.load());
	result.total = static_cast<double>(gstate.sink.sorted_rows.size());
	return result;
}

} // namespace vellum
