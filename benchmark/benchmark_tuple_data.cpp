// Tuple data rows: the per-type scatter and gather routines over one vector of 2048 rows (with
// and without NULLs, with and without selections), and whole-chunk append and scan of a
// collection. Figures are rows per second.
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/database.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vellum;

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

//! The column kinds measured, by benchmark argument.
enum class ColumnKind : int64_t { BOOLEAN, INTEGER, BIGINT, DOUBLE, HUGEINT, INTERVAL, SHORT_VARCHAR, LONG_VARCHAR };

LogicalType TypeOf(ColumnKind kind) {
	switch (kind) {
	case ColumnKind::BOOLEAN:
		return LogicalType::BOOLEAN;
	case ColumnKind::INTEGER:
		return LogicalType::INTEGER;
	case ColumnKind::BIGINT:
		return LogicalType::BIGINT;
	case ColumnKind::DOUBLE:
		return LogicalType::DOUBLE;
	case ColumnKind::HUGEINT:
		return LogicalType::HUGEINT;
	case ColumnKind::INTERVAL:
		return LogicalType::INTERVAL;
	default:
		return LogicalType::VARCHAR;
	}
}

const char *NameOf(ColumnKind kind) {
	static const char *NAMES[] = {"BOOLEAN", "INTEGER",  "BIGINT",     "DOUBLE",
	                              "HUGEINT", "INTERVAL", "VARCHAR(8)", "VARCHAR(24)"};
	return NAMES[int64_t(kind)];
}

//! 2048 values of the kind; every tenth NULL when with_nulls.
void FillColumn(Vector &vector, ColumnKind kind, bool with_nulls) {
	for (idx_t row = 0; row < ROWS; row++) {
		if (with_nulls && row % 10 == 9) {
			vector.SetValue(row, Value(vector.GetType()));
			continue;
		}
		switch (kind) {
		case ColumnKind::SHORT_VARCHAR:
			vector.SetValue(row, Value(std::to_string(10000000 + row)));
			break;
		case ColumnKind::LONG_VARCHAR:
			vector.SetValue(row, Value("a string of 24 bytes " + std::to_string(100 + row % 900)));
			break;
		case ColumnKind::INTERVAL:
			vector.SetValue(row, Value::INTERVAL(int32_t(row), int32_t(row), int64_t(row)));
			break;
		case ColumnKind::BOOLEAN:
			vector.SetValue(row, Value::BOOLEAN(row % 3 == 0));
			break;
		default:
			vector.SetValue(row, Value::Numeric(vector.GetType(), int64_t(row)));
			break;
		}
	}
}

//! Rows of a one-column layout in plain memory, the state the routines work on.
struct RowsFixture {
	RowsFixture(ColumnKind kind, bool with_nulls) : type(TypeOf(kind)) {
		layout.Initialize({type});
		memory.resize(ROWS * layout.GetRowWidth());
		heap.resize(ROWS * 32);
		chunk.Initialize(Allocator::DefaultAllocator(), {type});
		FillColumn(chunk.columns[0], kind, with_nulls);
		chunk.SetRowCount(ROWS);
		TupleDataCollection::InitializeChunkState(chunk_state, {type});
		TupleDataCollection::ToUnifiedFormat(chunk_state, chunk);
		auto rows = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
		for (idx_t i = 0; i < ROWS; i++) {
			rows[i] = memory.data() + i * layout.GetRowWidth();
		}
		ResetHeap();
		InitializeValidityMask(rows, ROWS, layout.GetFlagWidth());
		scatter = TupleDataCollection::GetScatterFunction(type);
		gather = TupleDataCollection::GetGatherFunction(type);
		// a reversed selection for the selected forms
		for (idx_t i = 0; i < ROWS; i++) {
			reversed.SetIndex(i, ROWS - 1 - i);
		}
	}

	void ResetHeap() {
		auto heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
		for (idx_t i = 0; i < ROWS; i++) {
			heap_locations[i] = heap.data() + i * 32;
		}
	}
	void Scatter(const SelectionVector &append_sel) {
		auto &format = chunk_state.vector_data[0];
		scatter.function(chunk.columns[0], format, append_sel, ROWS, layout, chunk_state.row_locations,
		                 chunk_state.heap_locations, 0, format.unified, scatter.child_functions);
	}
	void Gather(Vector &target, const SelectionVector &scan_sel) {
		gather.function(layout, chunk_state.row_locations, 0, scan_sel, ROWS, target,
		                *FlatVector::IncrementalSelectionVector(), nullptr, gather.child_functions);
	}

	LogicalType type;
	TupleDataLayout layout;
	std::vector<data_t> memory;
	std::vector<data_t> heap;
	DataChunk chunk;
	TupleDataChunkState chunk_state;
	TupleDataScatterFunction scatter;
	TupleDataGatherFunction gather;
	SelectionVector reversed{ROWS};
};

void ScatterColumn(benchmark::State &state) {
	const auto kind = ColumnKind(state.range(0));
	const bool with_nulls = state.range(1) != 0;
	const bool selected = state.range(2) != 0;
	RowsFixture fixture(kind, with_nulls);
	const auto &append_sel = selected ? fixture.reversed : *FlatVector::IncrementalSelectionVector();
	for (auto _ : state) {
		// long strings advance the heap locations: put them back (2048 stores, counted in)
		if (kind == ColumnKind::LONG_VARCHAR) {
			fixture.ResetHeap();
		}
		fixture.Scatter(append_sel);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
	state.SetLabel(std::string(NameOf(kind)) + (with_nulls ? " nulls" : "") + (selected ? " selected" : ""));
}

void GatherColumn(benchmark::State &state) {
	const auto kind = ColumnKind(state.range(0));
	const bool with_nulls = state.range(1) != 0;
	const bool selected = state.range(2) != 0;
	RowsFixture fixture(kind, with_nulls);
	fixture.Scatter(*FlatVector::IncrementalSelectionVector());
	const auto &scan_sel = selected ? fixture.reversed : *FlatVector::IncrementalSelectionVector();
	Vector target(fixture.type);
	for (auto _ : state) {
		FlatVector::Validity(target).SetAllValid(ROWS);
		fixture.Gather(target, scan_sel);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
	state.SetLabel(std::string(NameOf(kind)) + (with_nulls ? " nulls" : "") + (selected ? " selected" : ""));
}

void ColumnArguments(benchmark::internal::Benchmark *benchmark) {
	for (int64_t kind = 0; kind <= int64_t(ColumnKind::LONG_VARCHAR); kind++) {
		benchmark->Args({kind, 0, 0});
		benchmark->Args({kind, 1, 0});
		benchmark->Args({kind, 0, 1});
	}
}

BENCHMARK(ScatterColumn)->Apply(ColumnArguments);
BENCHMARK(GatherColumn)->Apply(ColumnArguments);

//! A whole collection: append 100 chunks of (INTEGER, BIGINT, VARCHAR, DOUBLE), then scan them.
void AppendAndScanCollection(benchmark::State &state) {
	Vellum database;
	auto &db = *database.instance;
	const vector<LogicalType> types{LogicalType::INTEGER, LogicalType::BIGINT, LogicalType::VARCHAR,
	                                LogicalType::DOUBLE};
	auto layout = make_shared_ptr<TupleDataLayout>();
	layout->Initialize(types);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	FillColumn(chunk.columns[0], ColumnKind::INTEGER, true);
	FillColumn(chunk.columns[1], ColumnKind::BIGINT, false);
	FillColumn(chunk.columns[2], ColumnKind::LONG_VARCHAR, true);
	FillColumn(chunk.columns[3], ColumnKind::DOUBLE, false);
	chunk.SetRowCount(ROWS);
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), types);
	const idx_t chunks = 100;
	for (auto _ : state) {
		TupleDataCollection collection(db.GetBufferManager(), layout);
		TupleDataAppendState append_state;
		collection.InitializeAppend(append_state);
		for (idx_t i = 0; i < chunks; i++) {
			collection.Append(append_state, chunk);
		}
		collection.FinalizePinState(append_state.pin_state);
		TupleDataScanState scan_state;
		collection.InitializeScan(scan_state);
		while (collection.Scan(scan_state, result)) {
			benchmark::DoNotOptimize(result.columns[0].GetData());
		}
	}
	state.SetItemsProcessed(int64_t(state.iterations() * chunks * ROWS));
}
BENCHMARK(AppendAndScanCollection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
