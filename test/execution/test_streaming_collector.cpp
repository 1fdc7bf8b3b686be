#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/execution/operator/helper/physical_buffered_batch_collector.hpp"
#include "vellum/execution/operator/helper/physical_buffered_collector.hpp"
#include "vellum/main/buffered_data/batched_buffered_data.hpp"
#include "vellum/main/buffered_data/simple_buffered_data.hpp"
#include "vellum/main/stream_query_result.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include <algorithm>

namespace vellum {

using namespace operator_test;
using namespace planner_test;

namespace {

enum class StreamKind { BATCHED, PARALLEL, SERIAL };

StreamKind KindOf(const PhysicalOperator &collector) {
	if (dynamic_cast<const PhysicalBufferedBatchCollector *>(&collector)) {
		return StreamKind::BATCHED;
	}
	auto buffered = dynamic_cast<const PhysicalBufferedCollector *>(&collector);
	if (!buffered) {
		ADD_FAILURE() << "not a streaming collector";
		return StreamKind::SERIAL;
	}
	return buffered->parallel ? StreamKind::PARALLEL : StreamKind::SERIAL;
}

//! Runs the plan with a streaming result.
PlanRun Stream(ClientContext &context, unique_ptr<LogicalOperator> plan) {
	PlanRun run;
	run.prepared = Prepare(context, std::move(plan));
	run.prepared->properties.allow_stream_result = true;
	run.result = Execute(context, run.prepared, true);
	return run;
}

TEST(StreamingCollector, StreamsEveryRowThroughASmallBuffer) {
	struct StreamCase {
		const char *name;
		idx_t threads;
		bool preserve_insertion_order;
		//! Bytes the buffer may hold.
		idx_t buffer_size;
		StreamKind expected;
	};
	const StreamCase cases[] = {
	    {"in order, in parallel", 8, true, 200000, StreamKind::BATCHED},
	    {"in order, a buffer below one chunk", 8, true, 1, StreamKind::BATCHED},
	    {"one thread", 1, true, 200000, StreamKind::SERIAL},
	    {"one thread, a buffer below one chunk", 1, true, 1, StreamKind::SERIAL},
	    {"any order", 8, false, 200000, StreamKind::PARALLEL},
	    {"any order, a buffer below one chunk", 8, false, 1, StreamKind::PARALLEL},
	};
	const idx_t rows = 100000;
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		OperatorTestDatabase db(entry.threads);
		db.SetPreserveInsertionOrder(entry.preserve_insertion_order);
		db.Context().config.streaming_buffer_size = entry.buffer_size;
		NumbersOptions options;
		options.rows = rows;
		options.chunk_size = 500;
		options.columns = {0, 2};
		auto run = Stream(db.Context(), NumbersGet(options));
		ASSERT_FALSE(run.result->HasError()) << run.result->GetError();
		ASSERT_EQ(run.result->type, QueryResultType::STREAM_RESULT);
		EXPECT_EQ(KindOf(run.Collector()), entry.expected);
		auto values = IntegerColumn(*run.result);
		if (!entry.preserve_insertion_order) {
			std::sort(values.begin(), values.end());
		}
		EXPECT_EQ(values, Sequence(rows));
		auto &stream = static_cast<StreamQueryResult &>(*run.result);
		EXPECT_FALSE(stream.IsOpen());
		// the connection runs the next query
		auto next = RunPlan(db.Context(), NumbersGet());
		EXPECT_EQ(next.Materialized().RowCount(), 10000u);
	}
}

TEST(StreamingCollector, EmptyStreamAndMaterialize) {
	for (bool preserve : {true, false}) {
		SCOPED_TRACE(preserve);
		OperatorTestDatabase db(4);
		db.SetPreserveInsertionOrder(preserve);
		NumbersOptions options;
		options.rows = 0;
		auto empty = Stream(db.Context(), NumbersGet(options));
		ASSERT_FALSE(empty.result->HasError()) << empty.result->GetError();
		EXPECT_EQ(empty.result->Fetch(), nullptr);

		options.rows = 7000;
		auto run = Stream(db.Context(), NumbersGet(options));
		auto materialized = static_cast<StreamQueryResult &>(*run.result).Materialize();
		ASSERT_FALSE(materialized->HasError());
		auto values = IntegerColumn(*materialized);
		std::sort(values.begin(), values.end());
		EXPECT_EQ(values, Sequence(7000));
	}
}

TEST(StreamingCollector, ErrorsReachTheReader) {
	OperatorTestDatabase db(4);
	db.Context().config.streaming_buffer_size = 1;
	vector<unique_ptr<Expression>> select_list;
	select_list.push_back(
	    BoundCastExpression::AddCastToType(db.Context(), ColumnRef(1, 0, LogicalType::VARCHAR), LogicalType::INTEGER));
	NumbersOptions options;
	options.columns = {2};
	auto projection = make_uniq<LogicalProjection>(2, std::move(select_list));
	projection->AddChild(NumbersGet(options));
	auto run = Stream(db.Context(), std::move(projection));
	if (!run.result->HasError()) {
		EXPECT_EQ(run.result->Fetch(), nullptr);
	}
	ASSERT_TRUE(run.result->HasError());
	EXPECT_EQ(run.result->GetErrorType(), ExceptionType::CONVERSION);
	// the connection is usable afterwards
	auto next = RunPlan(db.Context(), NumbersGet());
	EXPECT_EQ(next.Materialized().RowCount(), 10000u);
}

TEST(StreamingCollector, ANewQueryClosesTheStream) {
	OperatorTestDatabase db(4);
	db.Context().config.streaming_buffer_size = 1;
	NumbersOptions options;
	options.rows = 100000;
	auto run = Stream(db.Context(), NumbersGet(options));
	auto first = run.result->Fetch();
	ASSERT_TRUE(first);
	auto next = RunPlan(db.Context(), NumbersGet());
	EXPECT_EQ(next.Materialized().RowCount(), 10000u);
	EXPECT_THROW(run.result->Fetch(), InvalidInputException);
}

TEST(StreamingCollector, AResultAfterTheContextIsGoneIsAnInternalError) {
	OperatorTestDatabase db(2);
	auto prepared = Prepare(db.Context(), NumbersGet());
	auto &plan = *prepared->physical_plan;
	auto &simple = plan.Make<PhysicalBufferedCollector>(*prepared, false).Cast<PhysicalBufferedCollector>();
	auto &batched = plan.Make<PhysicalBufferedBatchCollector>(*prepared).Cast<PhysicalBufferedBatchCollector>();
	BufferedCollectorGlobalState simple_state;
	BufferedBatchCollectorGlobalState batched_state;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { simple.GetResult(simple_state); }),
	          "Attempted to dereference shared_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { batched.GetResult(batched_state); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

//===--------------------------------------------------------------------===//
// The buffers
//===--------------------------------------------------------------------===//
DataChunk &SmallChunk(DataChunk &chunk, int64_t value) {
	chunk.Destroy();
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	FlatVector::GetData<int64_t>(chunk.columns[0])[0] = value;
	chunk.SetRowCount(1);
	return chunk;
}

TEST(BufferedData, BatchesAreReleasedInOrder) {
	OperatorTestDatabase db(2);
	db.Context().config.streaming_buffer_size = 1000000;
	BatchedBufferedData buffer(db.connection.context);
	DataChunk chunk;
	buffer.Append(SmallChunk(chunk, 30), 3);
	buffer.Append(SmallChunk(chunk, 20), 2);
	buffer.Append(SmallChunk(chunk, 0), 0);
	EXPECT_FALSE(buffer.BufferIsEmpty());
	buffer.CompleteBatch(2);
	buffer.UpdateMinBatchIndex(2);
	// a lower minimum changes nothing
	buffer.UpdateMinBatchIndex(1);
	vector<int64_t> values;
	while (auto next = buffer.Scan()) {
		values.push_back(next->GetValue(0, 0).GetValue<int64_t>());
	}
	EXPECT_EQ(values, (vector<int64_t> {0, 20}));
	buffer.UpdateMinBatchIndex(3);
	auto last = buffer.Scan();
	ASSERT_TRUE(last);
	EXPECT_EQ(last->GetValue(0, 0).GetValue<int64_t>(), 30);
	// the scan of an empty queue drops the context
	EXPECT_EQ(buffer.Scan(), nullptr);
	EXPECT_EQ(buffer.GetContext(), nullptr);
}

TEST(BufferedData, BatchesCannotOvertakeEachOther) {
	OperatorTestDatabase db(2);
	BatchedBufferedData buffer(db.connection.context);
	DataChunk chunk;
	buffer.Append(SmallChunk(chunk, 1), 5);
	buffer.UpdateMinBatchIndex(6);
	buffer.Append(SmallChunk(chunk, 2), 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { buffer.UpdateMinBatchIndex(7); }),
	          "Lowest moved batch is 5, attempted to move 4 afterwards\nAttempted to move 1 chunks, of " +
	              std::to_string(chunk.GetAllocationSize()) + " bytes in total\nmin_batch is 7");

	// a batch below the minimum that is still held when the minimum batch appends
	BatchedBufferedData held(db.connection.context);
	held.UpdateMinBatchIndex(4);
	held.Append(SmallChunk(chunk, 1), 2);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { held.Append(SmallChunk(chunk, 1), 4); }),
	          "Batches remaining in buffer");
}

TEST(BufferedData, LimitsDecideWhenSinksWait) {
	OperatorTestDatabase db(2);
	DataChunk chunk;
	SmallChunk(chunk, 1);
	idx_t chunk_size;
	{
		DataChunk copy;
		copy.Initialize(Allocator::DefaultAllocator(), chunk.GetTypes());
		chunk.Copy(copy);
		chunk_size = copy.GetAllocationSize();
	}
	// a limit of one chunk: the read queue and the held batches (60 % and 40 % of it) are each
	// full after one chunk
	db.Context().config.streaming_buffer_size = chunk_size;
	BatchedBufferedData batched(db.connection.context);
	EXPECT_FALSE(batched.ShouldBlockBatch(0));
	batched.Append(chunk, 0);
	EXPECT_TRUE(batched.ShouldBlockBatch(0));
	EXPECT_FALSE(batched.ShouldBlockBatch(1));
	batched.Append(chunk, 1);
	EXPECT_TRUE(batched.ShouldBlockBatch(1));
	EXPECT_EQ(batched.Cast<BatchedBufferedData>().GetType(), BufferedData::Type::BATCHED);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { batched.Cast<SimpleBufferedData>(); }),
	          "Failed to cast buffered data to type - buffered data type mismatch");

	db.Context().config.streaming_buffer_size = chunk_size;
	SimpleBufferedData simple(db.connection.context);
	EXPECT_FALSE(simple.BufferIsFull());
	simple.Append(chunk);
	EXPECT_TRUE(simple.BufferIsFull());
	ASSERT_TRUE(simple.Scan());
	EXPECT_FALSE(simple.BufferIsFull());
}

TEST(BufferedData, AStallLetsTheLowestParkedBatchThrough) {
	OperatorTestDatabase db(2);
	DataChunk chunk;
	SmallChunk(chunk, 1);
	// a limit below one chunk: every part is full at once
	db.Context().config.streaming_buffer_size = 1;
	BatchedBufferedData batched(db.connection.context);
	auto first = make_shared_ptr<InterruptDoneSignalState>();
	auto second = make_shared_ptr<InterruptDoneSignalState>();
	// the minimum batch index lags at 0 while batches 1 and 2 are in flight
	EXPECT_TRUE(batched.ShouldBlockBatch(2));
	batched.BlockSink(InterruptState(weak_ptr<InterruptDoneSignalState>(second)), 2);
	EXPECT_TRUE(batched.ShouldBlockBatch(1));
	batched.BlockSink(InterruptState(weak_ptr<InterruptDoneSignalState>(first)), 1);

	batched.UnblockSinks();
	first->Await();
	EXPECT_FALSE(batched.ShouldBlockBatch(1));
	EXPECT_TRUE(batched.ShouldBlockBatch(2));
	// while the admitted chunk is outstanding no other batch is let through
	batched.UnblockSinks();
	EXPECT_TRUE(batched.ShouldBlockBatch(2));
	batched.Append(chunk, 1);
	EXPECT_TRUE(batched.ShouldBlockBatch(1));

	// the next stall admits the batch still parked
	batched.UnblockSinks();
	second->Await();
	EXPECT_FALSE(batched.ShouldBlockBatch(2));
	batched.Append(chunk, 2);
	batched.CompleteBatch(1);
	batched.UpdateMinBatchIndex(2);
	vector<idx_t> rows;
	while (auto next = batched.Scan()) {
		rows.push_back(next->RowCount());
	}
	EXPECT_EQ(rows, (vector<idx_t> {1, 1}));
}

} // namespace

} // namespace vellum
