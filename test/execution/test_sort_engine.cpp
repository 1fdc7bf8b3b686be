#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/common/sorting/sort.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace vellum {

using namespace operator_test;

namespace {

//! One input row: id (BIGINT, never NULL), number (INTEGER or NULL), text (VARCHAR or NULL).
struct SortRow {
	int64_t id;
	bool number_null;
	int32_t number;
	bool text_null;
	std::string text;
};

struct SortKeySpec {
	//! 1 = number, 2 = text, 0 = id
	idx_t column;
	OrderType type;
	OrderByNullType nulls;
};

vector<LogicalType> RowTypes() {
	return {LogicalType::BIGINT, LogicalType::INTEGER, LogicalType::VARCHAR};
}

//! Rows with repeated numbers and texts (short and longer than any record's inline bytes),
//! some of them NULL.
vector<SortRow> MakeRows(idx_t count, uint64_t seed) {
	std::mt19937_64 random(seed);
	vector<SortRow> rows;
	for (idx_t i = 0; i < count; i++) {
		SortRow row;
		row.id = static_cast<int64_t>(i);
		row.number_null = random() % 11 == 0;
		row.number = static_cast<int32_t>(random() % 200) - 100;
		row.text_null = random() % 13 == 0;
		auto length = random() % 3 == 0 ? 20 + random() % 10 : random() % 6;
		row.text = std::string(length, 'a');
		for (auto &c : row.text) {
			c = static_cast<char>('a' + random() % 3);
		}
		rows.push_back(row);
	}
	return rows;
}

//! -1, 0 or 1 by one key, NULLs placed as asked whatever the direction.
int CompareBy(const SortKeySpec &key, const SortRow &a, const SortRow &b) {
	bool a_null = key.column == 1 ? a.number_null : key.column == 2 ? a.text_null : false;
	bool b_null = key.column == 1 ? b.number_null : key.column == 2 ? b.text_null : false;
	if (a_null || b_null) {
		if (a_null && b_null) {
			return 0;
		}
		bool nulls_first = key.nulls == OrderByNullType::NULLS_FIRST;
		return a_null == nulls_first ? -1 : 1;
	}
	int result;
	if (key.column == 1) {
		result = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
	} else if (key.column == 2) {
		result = a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
	} else {
		result = a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
	}
	return key.type == OrderType::DESCENDING ? -result : result;
}

bool Before(const vector<SortKeySpec> &keys, const SortRow &a, const SortRow &b) {
	for (auto &key : keys) {
		auto result = CompareBy(key, a, b);
		if (result != 0) {
			return result < 0;
		}
	}
	return false;
}

//! Reads the sorted output with `readers` threads at once, each with its own local source state;
//! returns the ids of the chunks put in batch index order.
vector<int64_t> ReadInParallel(ClientContext &context, Sort &sort, GlobalSourceState &source,
                               const vector<SortRow> &rows, idx_t readers) {
	std::mutex lock;
	std::map<idx_t, vector<int64_t>> batches;
	std::atomic<bool> payload_mismatch{false};
	vector<std::thread> workers;
	for (idx_t t = 0; t < readers; t++) {
		workers.emplace_back([&]() {
			ThreadContext thread(context);
			ExecutionContext execution(context, thread, nullptr);
			InterruptState interrupt;
			auto local = sort.GetLocalSourceState(execution, source);
			DataChunk output;
			output.Initialize(Allocator::DefaultAllocator(), sort.output_types);
			while (true) {
				output.Reset();
				OperatorSourceInput input{source, *local, interrupt};
				if (sort.GetData(execution, output, input) == SourceResultType::FINISHED) {
					break;
				}
				auto batch = sort.GetPartitionData(execution, output, source, *local,
				                                   OperatorPartitionInfo::BatchIndex())
				                 .batch_index.GetIndex();
				vector<int64_t> ids;
				for (idx_t i = 0; i < output.RowCount(); i++) {
					auto id = output.GetValue(0, i).GetValue<int64_t>();
					auto &row = rows[static_cast<idx_t>(id)];
					auto text = output.GetValue(1, i);
					if (text.IsNull() != row.text_null || (!row.text_null && text.ToString() != row.text)) {
						payload_mismatch = true;
					}
					ids.push_back(id);
				}
				std::lock_guard<std::mutex> guard(lock);
				EXPECT_TRUE(batches.emplace(batch, std::move(ids)).second) << "batch " << batch << " twice";
			}
		});
	}
	for (auto &worker : workers) {
		worker.join();
	}
	EXPECT_FALSE(payload_mismatch) << "a payload row left its key";
	vector<int64_t> result;
	idx_t expected_batch = 0;
	for (auto &entry : batches) {
		EXPECT_EQ(entry.first, expected_batch++);
		result.insert(result.end(), entry.second.begin(), entry.second.end());
	}
	return result;
}

//! Sorts the rows with `runs` local sink states (each one sorted run), reading the output back
//! with one local source state, or with `readers` threads; returns the ids in output order.
vector<int64_t> SortIds(ClientContext &context, const vector<SortRow> &rows, const vector<SortKeySpec> &keys,
                        idx_t runs, SinkFinalizeType expected_finalize = SinkFinalizeType::READY,
                        idx_t readers = 1) {
	vector<BoundOrderByNode> orders;
	for (auto &key : keys) {
		orders.emplace_back(key.type, key.nulls,
		                    make_uniq<BoundReferenceExpression>(RowTypes()[key.column], key.column));
	}
	Sort sort(context, orders, RowTypes(), vector<idx_t>{0, 2});
	EXPECT_EQ(sort.output_types, (vector<LogicalType>{LogicalType::BIGINT, LogicalType::VARCHAR}));
	ThreadContext thread(context);
	ExecutionContext execution(context, thread, nullptr);
	InterruptState interrupt;
	auto gstate = sort.GetGlobalSinkState(context);
	vector<unique_ptr<SortLocalSinkState>> locals;
	for (idx_t r = 0; r < runs; r++) {
		locals.push_back(sort.GetLocalSinkState(execution));
	}
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), RowTypes());
	idx_t chunk_number = 0;
	for (idx_t start = 0; start < rows.size(); start += 1000, chunk_number++) {
		chunk.Reset();
		auto count = std::min<idx_t>(1000, rows.size() - start);
		for (idx_t i = 0; i < count; i++) {
			auto &row = rows[start + i];
			chunk.SetValue(0, i, Value::BIGINT(row.id));
			chunk.SetValue(1, i, row.number_null ? Value(LogicalType::INTEGER) : Value::INTEGER(row.number));
			chunk.SetValue(2, i, row.text_null ? Value(LogicalType::VARCHAR) : Value(row.text));
		}
		chunk.SetRowCount(count);
		OperatorSinkInput input{*gstate, *locals[chunk_number % runs], interrupt};
		EXPECT_EQ(sort.Sink(execution, chunk, input), SinkResultType::NEED_MORE_INPUT);
	}
	for (auto &local : locals) {
		OperatorSinkCombineInput input{*gstate, *local, interrupt};
		EXPECT_EQ(sort.Combine(execution, input), SinkCombineResultType::FINISHED);
	}
	OperatorSinkFinalizeInput finalize{*gstate, interrupt};
	EXPECT_EQ(sort.Finalize(context, finalize), expected_finalize);

	auto source = sort.GetGlobalSourceState(context, *gstate);
	if (readers > 1) {
		auto ids = ReadInParallel(context, sort, *source, rows, readers);
		EXPECT_EQ(sort.GetProgress(context, *source).done, static_cast<double>(rows.size()));
		return ids;
	}
	auto local_source = sort.GetLocalSourceState(execution, *source);
	vector<int64_t> ids;
	DataChunk output;
	output.Initialize(Allocator::DefaultAllocator(), sort.output_types);
	idx_t expected_batch = 0;
	while (true) {
		output.Reset();
		OperatorSourceInput input{*source, *local_source, interrupt};
		if (sort.GetData(execution, output, input) == SourceResultType::FINISHED) {
			break;
		}
		EXPECT_EQ(sort.GetPartitionData(execution, output, *source, *local_source, OperatorPartitionInfo::BatchIndex())
		              .batch_index.GetIndex(),
		          expected_batch++);
		for (idx_t i = 0; i < output.RowCount(); i++) {
			auto id = output.GetValue(0, i).GetValue<int64_t>();
			ids.push_back(id);
			// the payload text travels with its row
			auto &row = rows[static_cast<idx_t>(id)];
			auto text = output.GetValue(1, i);
			EXPECT_EQ(text.IsNull(), row.text_null);
			if (!row.text_null) {
				EXPECT_EQ(text.ToString(), row.text);
			}
		}
	}
	auto progress = sort.GetProgress(context, *source);
	EXPECT_EQ(progress.done, static_cast<double>(rows.size()));
	EXPECT_EQ(progress.total, static_cast<double>(rows.size()));
	return ids;
}

void CheckOrder(const vector<SortRow> &rows, const vector<SortKeySpec> &keys, const vector<int64_t> &ids) {
	ASSERT_EQ(ids.size(), rows.size());
	for (idx_t i = 1; i < ids.size(); i++) {
		auto &previous = rows[static_cast<idx_t>(ids[i - 1])];
		auto &current = rows[static_cast<idx_t>(ids[i])];
		ASSERT_FALSE(Before(keys, current, previous)) << "rows " << i - 1 << " and " << i << " out of order";
	}
	auto sorted = ids;
	std::sort(sorted.begin(), sorted.end());
	EXPECT_EQ(sorted, Sequence(rows.size()));
}

TEST(SortEngine, OrdersByEveryDirectionAndNullPlacement) {
	struct OrderCase {
		const char *name;
		vector<SortKeySpec> keys;
		idx_t runs;
	};
	const OrderCase cases[] = {
	    {"integer ascending, NULLs first", {{1, OrderType::ASCENDING, OrderByNullType::NULLS_FIRST}}, 1},
	    {"integer descending, NULLs last", {{1, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}}, 3},
	    {"integer descending, NULLs first", {{1, OrderType::DESCENDING, OrderByNullType::NULLS_FIRST}}, 2},
	    {"text ascending, NULLs last", {{2, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}}, 4},
	    {"text descending, NULLs first", {{2, OrderType::DESCENDING, OrderByNullType::NULLS_FIRST}}, 5},
	    {"text then integer then id",
	     {{2, OrderType::ASCENDING, OrderByNullType::NULLS_FIRST},
	      {1, OrderType::DESCENDING, OrderByNullType::NULLS_LAST},
	      {0, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}},
	     7},
	    {"integer then id",
	     {{1, OrderType::ASCENDING, OrderByNullType::NULLS_LAST},
	      {0, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}},
	     16},
	};
	OperatorTestDatabase db(4);
	auto rows = MakeRows(20000, 7);
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto ids = SortIds(db.Context(), rows, entry.keys, entry.runs);
		CheckOrder(rows, entry.keys, ids);
	}
}

TEST(SortEngine, ManyRunsOfUnevenSizes) {
	OperatorTestDatabase db(4);
	// 37 runs over 41 chunks: most runs hold one chunk, a few two, the last ones a short chunk
	auto rows = MakeRows(40500, 11);
	vector<SortKeySpec> keys{{1, OrderType::ASCENDING, OrderByNullType::NULLS_FIRST},
	                         {2, OrderType::DESCENDING, OrderByNullType::NULLS_LAST}};
	CheckOrder(rows, keys, SortIds(db.Context(), rows, keys, 37));
}

TEST(SortEngine, ReadersMergePartitionsInParallel) {
	// with four threads a merge partition holds up to 122880 rows: 300000 rows make three, the
	// last one short, and four readers race for them
	OperatorTestDatabase db(4);
	auto rows = MakeRows(300000, 13);
	vector<SortKeySpec> keys{{1, OrderType::DESCENDING, OrderByNullType::NULLS_FIRST},
	                         {2, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}};
	CheckOrder(rows, keys, SortIds(db.Context(), rows, keys, 6, SinkFinalizeType::READY, 4));
	CheckOrder(rows, keys, SortIds(db.Context(), rows, keys, 3));
}

TEST(SortEngine, EmptyAndSingleRowInputs) {
	OperatorTestDatabase db(2);
	vector<SortKeySpec> keys{{2, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}};
	EXPECT_TRUE(SortIds(db.Context(), {}, keys, 3, SinkFinalizeType::NO_OUTPUT_POSSIBLE).empty());
	auto one = MakeRows(1, 3);
	EXPECT_EQ(SortIds(db.Context(), one, keys, 3), (vector<int64_t>{0}));
}

TEST(SortEngine, BeyondTheMemoryLimitTheSortFailsCleanly) {
	// runs stay pinned until the external sort exists: past the limit the sort reports that
	// memory ran out instead of losing or corrupting rows
	OperatorTestDatabase db(2);
	auto &context = db.Context();
	BufferManager::GetBufferManager(context).SetMemoryLimit(8 * 262144);
	auto rows = MakeRows(200000, 5);
	vector<SortKeySpec> keys{{2, OrderType::ASCENDING, OrderByNullType::NULLS_LAST}};
	auto message = ErrorMessage<OutOfMemoryException>([&]() { SortIds(context, rows, keys, 2); });
	EXPECT_EQ(message.rfind("could not allocate block of size 256.0 KiB", 0), 0u) << message;
}

TEST(SortEngine, KeyLayoutFollowsTheOrderByKeys) {
	// a single integer key fits a BIGINT: eight-byte records, sixteen with the payload address;
	// a text key without length statistics needs the variable form
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	struct LayoutCase {
		vector<LogicalType> key_types;
		SortKeyType expected;
	};
	const LayoutCase cases[] = {
	    {{LogicalType::INTEGER}, SortKeyType::PAYLOAD_FIXED_16},
	    {{LogicalType::INTEGER, LogicalType::INTEGER}, SortKeyType::PAYLOAD_FIXED_24},
	    {{LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::BIGINT}, SortKeyType::PAYLOAD_VARIABLE_32},
	    {{LogicalType::VARCHAR}, SortKeyType::PAYLOAD_VARIABLE_32},
	};
	for (auto &entry : cases) {
		vector<BoundOrderByNode> orders;
		for (idx_t i = 0; i < entry.key_types.size(); i++) {
			orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
			                    make_uniq<BoundReferenceExpression>(entry.key_types[i], i));
		}
		// the keys, then one payload column
		auto input_types = entry.key_types;
		input_types.push_back(LogicalType::BIGINT);
		Sort sort(context, orders, input_types, vector<idx_t>{entry.key_types.size()});
		EXPECT_EQ(sort.GetKeyLayout().GetSortKeyType(), entry.expected);
	}
}

} // namespace

} // namespace vellum
