// Table storage throughput: appending chunks to a row group collection, scanning them back
// (all rows, a column subset, with a filter the zone maps can and cannot prune), and writing
// columns at a checkpoint.
#include "vellum/catalog/catalog.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/storage/in_memory_block_manager.hpp"
#include "vellum/storage/partial_block_manager.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_checkpoint_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table_io_manager.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using namespace vellum;

constexpr idx_t ROWS = idx_t(1) << 20;

//! A database instance with an in-memory block manager and the table info storage needs.
struct Storage {
	explicit Storage(bool file_backed = false) {
		if (file_backed) {
			path = "/tmp/vellum_benchmark_table_storage_" + std::to_string(getpid()) + ".db";
			std::remove(path.c_str());
			AttachOptions options(std::map<std::string, Value>(), AccessMode::READ_WRITE);
			attached = make_uniq<AttachedDatabase>(db, Catalog::GetSystemCatalog(db), "bench", path, options);
			attached->Initialize();
			block_manager = &attached->GetStorageManager().GetBlockManager();
		} else {
			attached = make_uniq<AttachedDatabase>(db, AttachedDatabaseType::SYSTEM_DATABASE);
			owned_block_manager = make_uniq<InMemoryBlockManager>(db.GetBufferManager(), DEFAULT_BLOCK_ALLOC_SIZE,
			                                                      DEFAULT_BLOCK_HEADER_SIZE);
			block_manager = owned_block_manager.get();
		}
		io_manager = make_shared_ptr<SingleFileTableIOManager>(*block_manager, DEFAULT_ROW_GROUP_SIZE);
		info = make_shared_ptr<DataTableInfo>(*attached, io_manager, "main", "t");
	}
	~Storage() {
		info.reset();
		io_manager.reset();
		owned_block_manager.reset();
		attached.reset();
		if (!path.empty()) {
			std::remove(path.c_str());
			std::remove((path + ".wal").c_str());
		}
	}

	Vellum database;
	DatabaseInstance &db = *database.instance;
	unique_ptr<AttachedDatabase> attached;
	unique_ptr<BlockManager> owned_block_manager;
	BlockManager *block_manager = nullptr;
	shared_ptr<SingleFileTableIOManager> io_manager;
	shared_ptr<DataTableInfo> info;
	std::string path;
};

const vector<LogicalType> TYPES = {LogicalType::BIGINT, LogicalType::VARCHAR};

//! One chunk of 2048 rows: increasing integers (every 10th NULL) and short strings.
void FillChunk(DataChunk &chunk, idx_t first_row) {
	chunk.Reset();
	auto numbers = FlatVector::GetData<int64_t>(chunk.columns[0]);
	auto strings = FlatVector::GetData<string_t>(chunk.columns[1]);
	auto &number_mask = FlatVector::Validity(chunk.columns[0]);
	for (idx_t r = 0; r < DEFAULT_VECTOR_CAPACITY; r++) {
		numbers[r] = int64_t(first_row + r);
		if ((first_row + r) % 10 == 0) {
			number_mask.SetInvalid(r);
		}
		strings[r] = StringVector::AddString(chunk.columns[1], "s" + std::to_string((first_row + r) % 1000));
	}
	chunk.SetRowCount(DEFAULT_VECTOR_CAPACITY);
}

unique_ptr<RowGroupCollection> BuildCollection(Storage &storage, idx_t rows) {
	auto collection =
	    make_uniq<RowGroupCollection>(storage.info, *storage.block_manager, TYPES, 0, 0, DEFAULT_ROW_GROUP_SIZE);
	collection->InitializeEmpty();
	TableAppendState state;
	collection->InitializeAppend(state);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), TYPES);
	for (idx_t row = 0; row < rows; row += DEFAULT_VECTOR_CAPACITY) {
		FillChunk(chunk, row);
		collection->Append(chunk, state);
	}
	collection->FinalizeAppend(TransactionData(0, 0), state);
	collection->CommitAppend(1, 0, rows);
	return collection;
}

void AppendRows(benchmark::State &state) {
	Storage storage;
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), TYPES);
	FillChunk(chunk, 0);
	for (auto _ : state) {
		RowGroupCollection collection(storage.info, *storage.block_manager, TYPES, 0, 0, DEFAULT_ROW_GROUP_SIZE);
		collection.InitializeEmpty();
		TableAppendState append;
		collection.InitializeAppend(append);
		for (idx_t row = 0; row < ROWS; row += DEFAULT_VECTOR_CAPACITY) {
			collection.Append(chunk, append);
		}
		collection.FinalizeAppend(TransactionData(0, 0), append);
		benchmark::DoNotOptimize(collection.GetTotalRows());
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(AppendRows)->Unit(benchmark::kMillisecond);

//! Scans every row of the given columns; a filter on column 0 when given.
idx_t ScanAll(RowGroupCollection &collection, const vector<StorageIndex> &column_ids,
              optional_ptr<TableFilterSet> filters, ClientContext *context) {
	TableScanState scan;
	scan.Initialize(column_ids, context, filters);
	collection.InitializeScan(scan.stored_state, scan.GetColumnIds(), filters);
	vector<LogicalType> types;
	for (auto &id : column_ids) {
		types.push_back(TYPES[id.GetPrimaryIndex()]);
	}
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	idx_t total = 0;
	TransactionData transaction(TRANSACTION_ID_START + 1, 5);
	while (true) {
		chunk.Reset();
		if (!scan.stored_state.Scan(transaction, chunk)) {
			break;
		}
		total += chunk.RowCount();
	}
	return total;
}

void ScanBothColumns(benchmark::State &state) {
	Storage storage;
	auto collection = BuildCollection(storage, ROWS);
	for (auto _ : state) {
		benchmark::DoNotOptimize(ScanAll(*collection, {StorageIndex(0), StorageIndex(1)}, nullptr, nullptr));
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(ScanBothColumns)->Unit(benchmark::kMillisecond);

void ScanIntegerColumn(benchmark::State &state) {
	Storage storage;
	auto collection = BuildCollection(storage, ROWS);
	for (auto _ : state) {
		benchmark::DoNotOptimize(ScanAll(*collection, {StorageIndex(0)}, nullptr, nullptr));
	}
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(ScanIntegerColumn)->Unit(benchmark::kMillisecond);

//! A comparison keeping the given fraction (in 1/1000) of the rows: the zone maps skip the
//! row groups and vectors below the bound, the rest is filtered row by row.
void ScanWithFilter(benchmark::State &state) {
	Storage storage;
	auto collection = BuildCollection(storage, ROWS);
	auto bound = int64_t(ROWS - ROWS * idx_t(state.range(0)) / 1000);
	TableFilterSet filters;
	filters.filters[0] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Value::BIGINT(bound));
	ClientContext context;
	idx_t found = 0;
	for (auto _ : state) {
		found = ScanAll(*collection, {StorageIndex(0), StorageIndex(1)}, &filters, &context);
		benchmark::DoNotOptimize(found);
	}
	state.counters["rows_out"] = double(found);
	state.SetItemsProcessed(int64_t(state.iterations() * ROWS));
}
BENCHMARK(ScanWithFilter)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

//! Writing one row group's integer column into blocks of a database file at a checkpoint.
void CheckpointIntegerColumn(benchmark::State &state) {
	Storage storage(true);
	auto collection = BuildCollection(storage, DEFAULT_ROW_GROUP_SIZE);
	for (auto _ : state) {
		state.PauseTiming();
		auto column = ColumnData::CreateColumn(*storage.block_manager, *storage.info, 0, 0, TYPES[0]);
		ColumnAppendState append;
		column->InitializeAppend(append);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), TYPES);
		for (idx_t row = 0; row < DEFAULT_ROW_GROUP_SIZE; row += DEFAULT_VECTOR_CAPACITY) {
			FillChunk(chunk, row);
			column->Append(append, chunk.columns[0], DEFAULT_VECTOR_CAPACITY);
		}
		PartialBlockManager partial_block_manager(QueryContext(), *storage.block_manager,
		                                          PartialBlockType::FILE_CHECKPOINT);
		vector<CompressionType> compression_types(1, CompressionType::COMPRESSION_AUTO);
		RowGroupWriteInfo info(partial_block_manager, compression_types);
		ColumnCheckpointInfo checkpoint_info(info, 0);
		state.ResumeTiming();
		auto checkpoint_state = column->Checkpoint(*collection->GetRowGroup(0), checkpoint_info);
		partial_block_manager.FlushPartialBlocks();
		benchmark::DoNotOptimize(checkpoint_state->data_pointers.size());
		state.PauseTiming();
		column->CommitDropColumn();
		checkpoint_state.reset();
		column.reset();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(int64_t(state.iterations() * DEFAULT_ROW_GROUP_SIZE));
}
BENCHMARK(CheckpointIntegerColumn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
