// The row matcher as a hash table drives it: one probe chunk of 2048 rows compared against
// stored rows reached through one row address per probe row, in random order. Stored row sets
// of 2048 rows (in cache) and of 2^20 rows (beyond the caches, as in a large hash table), keys
// BIGINT, VARCHAR inlined (8 bytes) or not (24 bytes, equal bytes at another address), all
// rows matching or half of them failing (the failures collected). Figures are probe rows per
// second.
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/row_matcher.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/value.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vellum;

constexpr idx_t ROWS = DEFAULT_VECTOR_CAPACITY;

enum class KeyKind : int64_t { BIGINT, SHORT_VARCHAR, LONG_VARCHAR, BIGINT_AND_LONG_VARCHAR };

vector<LogicalType> TypesOf(KeyKind kind) {
	switch (kind) {
	case KeyKind::BIGINT:
		return {LogicalType::BIGINT};
	case KeyKind::BIGINT_AND_LONG_VARCHAR:
		return {LogicalType::BIGINT, LogicalType::VARCHAR};
	default:
		return {LogicalType::VARCHAR};
	}
}

const char *NameOf(KeyKind kind) {
	static const char *NAMES[] = {"BIGINT", "VARCHAR(8)", "VARCHAR(24)", "BIGINT,VARCHAR(24)"};
	return NAMES[int64_t(kind)];
}

//! The key value of stored row `row` in column `column`.
Value KeyValue(const LogicalType &type, KeyKind kind, idx_t row) {
	if (type.id() == LogicalTypeId::BIGINT) {
		return Value::BIGINT(int64_t(row));
	}
	if (kind == KeyKind::SHORT_VARCHAR) {
		return Value(std::to_string(10000000 + row % 90000000));
	}
	return Value("a string of 24 bytes " + std::to_string(100 + row % 900));
}

//! Stored rows in plain memory, filled chunk by chunk through the scatter routines, and a probe
//! chunk whose row i is compared with a random stored row: equal to it, or (for the rows meant
//! to fail) differing in the last key column.
struct MatchFixture {
	MatchFixture(KeyKind kind, idx_t stored_rows, bool half_fail)
	    : types(TypesOf(kind)), row_locations(LogicalType::POINTER), selection(ROWS), no_match(ROWS) {
		layout.Initialize(types);
		memory.resize(stored_rows * layout.GetRowWidth());
		heap.resize(stored_rows * 32);
		Vector chunk_rows(LogicalType::POINTER);
		Vector heap_locations(LogicalType::POINTER);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), types);
		for (idx_t first = 0; first < stored_rows; first += ROWS) {
			const auto count = std::min(ROWS, stored_rows - first);
			chunk.Reset();
			for (idx_t i = 0; i < count; i++) {
				FlatVector::GetData<data_ptr_t>(chunk_rows)[i] = memory.data() + (first + i) * layout.GetRowWidth();
				FlatVector::GetData<data_ptr_t>(heap_locations)[i] = heap.data() + (first + i) * 32;
				for (idx_t column = 0; column < types.size(); column++) {
					chunk.columns[column].SetValue(i, KeyValue(types[column], kind, first + i));
				}
			}
			chunk.SetRowCount(count);
			InitializeValidityMask(FlatVector::GetData<data_ptr_t>(chunk_rows), count, layout.GetFlagWidth());
			Scatter(chunk, chunk_rows, heap_locations);
		}

		std::mt19937_64 random(7);
		probe.Initialize(Allocator::DefaultAllocator(), types);
		for (idx_t i = 0; i < ROWS; i++) {
			const auto target = random() % stored_rows;
			FlatVector::GetData<data_ptr_t>(row_locations)[i] = memory.data() + target * layout.GetRowWidth();
			const bool fail = half_fail && random() % 2 == 0;
			for (idx_t column = 0; column < types.size(); column++) {
				const bool last = column + 1 == types.size();
				probe.columns[column].SetValue(i, KeyValue(types[column], kind, fail && last ? target + 1 : target));
			}
		}
		probe.SetRowCount(ROWS);
		TupleDataCollection::InitializeChunkState(probe_state, types);
		TupleDataCollection::ToUnifiedFormat(probe_state, probe);

		RowMatcher::Predicates predicates(types.size(), ExpressionType::COMPARE_EQUAL);
		matcher.Initialize(true, layout, predicates);
		for (idx_t i = 0; i < ROWS; i++) {
			identity[i] = sel_t(i);
		}
	}

	void Scatter(DataChunk &chunk, Vector &chunk_rows, Vector &heap_locations) {
		TupleDataChunkState state;
		TupleDataCollection::InitializeChunkState(state, chunk.GetTypes());
		TupleDataCollection::ToUnifiedFormat(state, chunk);
		for (idx_t column = 0; column < chunk.ColumnCount(); column++) {
			auto record = TupleDataCollection::GetScatterFunction(types[column]);
			auto &format = state.vector_data[column];
			record.function(chunk.columns[column], format, *FlatVector::IncrementalSelectionVector(), chunk.RowCount(),
			                layout, chunk_rows, heap_locations, column, format.unified, record.child_functions);
		}
	}

	//! One Match over the whole probe chunk; returns the matched count.
	idx_t Run() {
		memcpy(selection.GetData(), identity, sizeof(identity));
		idx_t no_match_count = 0;
		return matcher.Match(probe, probe_state.vector_data, selection, ROWS, row_locations, &no_match, no_match_count);
	}

	vector<LogicalType> types;
	TupleDataLayout layout;
	std::vector<data_t> memory;
	std::vector<data_t> heap;
	DataChunk probe;
	TupleDataChunkState probe_state;
	Vector row_locations;
	RowMatcher matcher;
	SelectionVector selection;
	SelectionVector no_match;
	sel_t identity[ROWS];
};

// Arguments: key kind, stored rows, whether half of the probe rows fail.
void BM_Match(benchmark::State &state) {
	const auto kind = KeyKind(state.range(0));
	const auto stored_rows = idx_t(state.range(1));
	const bool half_fail = state.range(2) != 0;
	MatchFixture fixture(kind, stored_rows, half_fail);
	for (auto _ : state) {
		benchmark::DoNotOptimize(fixture.Run());
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
	state.SetLabel(std::string(NameOf(kind)) + (half_fail ? ", half fail" : ", all match"));
}

void MatchArguments(benchmark::internal::Benchmark *benchmark) {
	benchmark->ArgNames({"key", "stored", "fail"});
	for (int64_t kind = 0; kind <= int64_t(KeyKind::BIGINT_AND_LONG_VARCHAR); kind++) {
		for (int64_t stored : {int64_t(ROWS), int64_t(1) << 20}) {
			for (int64_t fail : {0, 1}) {
				benchmark->Args({kind, stored, fail});
			}
		}
	}
}

BENCHMARK(BM_Match)->Apply(MatchArguments);

} // namespace

BENCHMARK_MAIN();
