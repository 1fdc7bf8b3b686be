#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/execution/operator/helper/physical_batch_collector.hpp"
#include "vellum/execution/operator/helper/physical_materialized_collector.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"
#include "vellum/planner/operator/logical_order.hpp"

#include <algorithm>

namespace vellum {

using namespace operator_test;

namespace {

enum class CollectorKind { BATCH, PARALLEL_MATERIALIZED, SERIAL_MATERIALIZED };

CollectorKind KindOf(const PhysicalOperator &collector) {
	if (dynamic_cast<const PhysicalBatchCollector *>(&collector)) {
		return CollectorKind::BATCH;
	}
	auto materialized = dynamic_cast<const PhysicalMaterializedCollector *>(&collector);
	if (!materialized) {
		ADD_FAILURE() << "not a materializing collector";
		return CollectorKind::SERIAL_MATERIALIZED;
	}
	return materialized->parallel ? CollectorKind::PARALLEL_MATERIALIZED : CollectorKind::SERIAL_MATERIALIZED;
}

TEST(ResultCollector, ChoiceFollowsOrderThreadsAndBatchSupport) {
	struct ChoiceCase {
		const char *name;
		idx_t threads;
		bool preserve_insertion_order;
		bool source_reports_batches;
		//! An ORDER BY on top fixes the order.
		bool ordered;
		CollectorKind expected;
	};
	const ChoiceCase cases[] = {
	    {"order kept in parallel", 8, true, true, false, CollectorKind::BATCH},
	    {"order not kept", 8, false, true, false, CollectorKind::PARALLEL_MATERIALIZED},
	    {"one thread", 1, true, true, false, CollectorKind::SERIAL_MATERIALIZED},
	    {"source without batch indexes", 8, true, false, false, CollectorKind::SERIAL_MATERIALIZED},
	    {"fixed order without the setting", 8, false, true, true, CollectorKind::BATCH},
	    {"fixed order on one thread", 1, false, true, true, CollectorKind::SERIAL_MATERIALIZED},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		OperatorTestDatabase db(entry.threads);
		db.SetPreserveInsertionOrder(entry.preserve_insertion_order);
		NumbersOptions options;
		options.rows = 20000;
		options.chunk_size = 300;
		auto function = NumbersFunction();
		if (!entry.source_reports_batches) {
			function.get_partition_data = nullptr;
		}
		unique_ptr<LogicalOperator> plan = NumbersGet(options, function);
		if (entry.ordered) {
			vector<BoundOrderByNode> orders;
			orders.emplace_back(OrderType::DESCENDING, OrderByNullType::NULLS_LAST,
			                    planner_test::ColumnRef(1, 0, LogicalType::BIGINT));
			auto order = make_uniq<LogicalOrder>(std::move(orders));
			order->AddChild(std::move(plan));
			plan = std::move(order);
		}
		auto run = RunPlan(db.Context(), std::move(plan));
		auto &result = run.Materialized();
		EXPECT_EQ(KindOf(run.Collector()), entry.expected);
		EXPECT_EQ(result.RowCount(), 20000u);
		auto values = IntegerColumn(result);
		if (entry.ordered) {
			auto expected = Sequence(20000);
			std::reverse(expected.begin(), expected.end());
			EXPECT_EQ(values, expected);
		} else if (entry.preserve_insertion_order) {
			EXPECT_EQ(values, Sequence(20000));
		} else {
			std::sort(values.begin(), values.end());
			EXPECT_EQ(values, Sequence(20000));
		}
	}
}

TEST(ResultCollector, ParallelScanComesBackInSourceOrder) {
	OperatorTestDatabase db(8);
	InitRecord() = NumbersInitRecord();
	NumbersOptions options;
	options.rows = 200000;
	options.chunk_size = 100;
	options.columns = {0, 2};
	auto run = RunPlan(db.Context(), NumbersGet(options));
	auto &result = run.Materialized();
	EXPECT_EQ(KindOf(run.Collector()), CollectorKind::BATCH);
	EXPECT_GT(InitRecord().local_inits, 1u);
	ASSERT_EQ(result.RowCount(), 200000u);
	EXPECT_EQ(IntegerColumn(result), Sequence(200000));
	EXPECT_EQ(result.names, (vector<std::string>{"c0", "c1"}));
	EXPECT_EQ(result.types, (vector<LogicalType>{LogicalType::BIGINT, LogicalType::VARCHAR}));
}

TEST(ResultCollector, EmptyResultsKeepNamesAndTypes) {
	for (idx_t threads : {idx_t(1), idx_t(8)}) {
		for (bool preserve : {true, false}) {
			SCOPED_TRACE(std::to_string(threads) + (preserve ? " preserving" : " not preserving"));
			OperatorTestDatabase db(threads);
			db.SetPreserveInsertionOrder(preserve);
			NumbersOptions options;
			options.rows = 0;
			options.columns = {2, 3};
			auto run = RunPlan(db.Context(), NumbersGet(options));
			auto &result = run.Materialized();
			EXPECT_EQ(result.RowCount(), 0u);
			EXPECT_EQ(result.names, (vector<std::string>{"c0", "c1"}));
			EXPECT_EQ(result.types, (vector<LogicalType>{LogicalType::VARCHAR, LogicalType::INTEGER}));
			EXPECT_EQ(result.Fetch(), nullptr);
		}
	}
}

TEST(ResultCollector, EveryExecutionMakesItsOwnCollector) {
	OperatorTestDatabase db(4);
	NumbersOptions options;
	options.rows = 5000;
	auto prepared = Prepare(db.Context(), NumbersGet(options));
	auto operators_before = prepared->physical_plan->Operators().size();
	for (idx_t execution = 0; execution < 2; execution++) {
		auto result = Execute(db.Context(), prepared);
		ASSERT_FALSE(result->HasError()) << result->GetError();
		EXPECT_EQ(IntegerColumn(*result), Sequence(5000));
	}
	EXPECT_EQ(prepared->physical_plan->Operators().size(), operators_before + 2);
}

TEST(ResultCollector, ResultCarriesTheStatementDescription) {
	OperatorTestDatabase db(2);
	auto prepared = Prepare(db.Context(), NumbersGet());
	prepared->names = {"number"};
	prepared->properties.allow_stream_result = false;
	auto result = Execute(db.Context(), prepared);
	ASSERT_FALSE(result->HasError()) << result->GetError();
	EXPECT_EQ(result->statement_type, StatementType::SELECT_STATEMENT);
	EXPECT_EQ(result->names, (vector<std::string>{"number"}));
	EXPECT_EQ(result->client_properties.client_context.get(), &db.Context());
}

TEST(ResultCollector, DataWithoutPlanIsRejected) {
	OperatorTestDatabase db(2);
	PreparedStatementData data(StatementType::SELECT_STATEMENT);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { PhysicalResultCollector::GetResultCollector(db.Context(), data); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	data.physical_plan = make_uniq<PhysicalPlan>(Allocator::DefaultAllocator());
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { PhysicalResultCollector::GetResultCollector(db.Context(), data); }),
	          "Attempting to dereference an optional pointer that is not set");
}

TEST(ResultCollector, ConnectionFactoryReplacesMaterializingCollectors) {
	OperatorTestDatabase db(4);
	idx_t calls = 0;
	db.Context().config.result_collector_factory = [&](ClientContext &context,
	                                                   PreparedStatementData &data) -> PhysicalResultCollector & {
		calls++;
		return data.physical_plan->Make<PhysicalMaterializedCollector>(data, false).Cast<PhysicalResultCollector>();
	};
	auto run = RunPlan(db.Context(), NumbersGet());
	EXPECT_EQ(calls, 1u);
	EXPECT_EQ(KindOf(run.Collector()), CollectorKind::SERIAL_MATERIALIZED);
	EXPECT_EQ(IntegerColumn(*run.result), Sequence(10000));
}

} // namespace

} // namespace vellum
