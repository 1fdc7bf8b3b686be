#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"
#include "aggregate_test_helpers.hpp"
#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/operator/aggregate/hash_aggregate_sink_state.hpp"
#include "vellum/execution/operator/aggregate/physical_hash_aggregate.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <algorithm>
#include <unistd.h>

namespace vellum {

using namespace aggregate_test;
using namespace operator_test;
using namespace planner_test;

namespace {

unique_ptr<Expression> Ref(idx_t index, LogicalType type = LogicalType::BIGINT) {
	return make_uniq<BoundReferenceExpression>(std::move(type), index);
}

unique_ptr<Expression> Aggregate(ClientContext &context, const std::string &name, vector<idx_t> arguments,
                                 optional_idx filter_column = optional_idx()) {
	vector<unique_ptr<Expression>> children;
	for (auto argument : arguments) {
		children.push_back(Ref(argument));
	}
	unique_ptr<Expression> filter;
	if (filter_column.IsValid()) {
		filter = Ref(filter_column.GetIndex(), LogicalType::BOOLEAN);
	}
	return BindAggregate(context, name, std::move(children), std::move(filter));
}

} // namespace

TEST(GroupedAggregateData, LaysOutArgumentsThenFilters) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(Aggregate(context, "max", {0}, 5));
	aggregates.push_back(Aggregate(context, "count_star", {}));
	aggregates.push_back(BindAggregate(context, "count", Arguments(Ref(1, LogicalType::VARCHAR)),
	                                   Ref(6, LogicalType::BOOLEAN)));
	vector<unique_ptr<Expression>> groups;
	groups.push_back(Ref(2, LogicalType::INTEGER));
	GroupedAggregateData data;
	data.InitializeGroupby(std::move(groups), std::move(aggregates), {{0}});
	EXPECT_EQ(data.GroupCount(), 1u);
	EXPECT_EQ(data.group_types, (vector<LogicalType> {LogicalType::INTEGER}));
	EXPECT_EQ(data.payload_types, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::VARCHAR,
	                                                    LogicalType::BOOLEAN, LogicalType::BOOLEAN}));
	EXPECT_EQ(data.aggregate_return_types,
	          (vector<LogicalType> {LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::BIGINT}));
	ASSERT_EQ(data.bindings.size(), 3u);
	EXPECT_EQ(data.bindings[1], data.aggregates[1].get());
	EXPECT_EQ(data.GetGroupingFunctions(), (vector<vector<idx_t>> {{0}}));

	// a distinct table: three groups, then the two arguments as groups 3 and 4, no aggregates
	auto distinct_aggregate = BindAggregate(context, "count", Arguments(Ref(7)));
	vector<unique_ptr<Expression>> three_groups;
	for (idx_t i = 0; i < 3; i++) {
		three_groups.push_back(Ref(i, LogicalType::INTEGER));
	}
	GroupedAggregateData distinct;
	distinct.InitializeDistinct(distinct_aggregate, &three_groups);
	EXPECT_EQ(distinct.GroupCount(), 4u);
	EXPECT_EQ(distinct.groups[3]->Cast<BoundReferenceExpression>().index, 7u);
	EXPECT_TRUE(distinct.aggregates.empty());
	EXPECT_EQ(distinct.payload_types, (vector<LogicalType> {LogicalType::BIGINT}));
	GroupedAggregateData ungrouped_distinct;
	ungrouped_distinct.InitializeDistinct(distinct_aggregate, nullptr);
	EXPECT_EQ(ungrouped_distinct.GroupCount(), 1u);
}

TEST(GroupedAggregateData, RejectsAnAggregateWithoutCombine) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	auto aggregate = Aggregate(context, "max", {0});
	aggregate->Cast<BoundAggregateExpression>().function.combine = nullptr;
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(std::move(aggregate));
	GroupedAggregateData data;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { data.InitializeGroupby({}, std::move(aggregates), {}); }),
	          "Aggregate function max is missing a combine method");
}

TEST(PhysicalHashAggregate, ConstructionDescribesGroupsPayloadAndFilters) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	PhysicalPlan plan(Allocator::DefaultAllocator());
	// groups at input columns 2 and 5; two filtered aggregates with three arguments in total
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(Aggregate(context, "max", {0}, 6));
	aggregates.push_back(Aggregate(context, "count", {1}));
	aggregates.push_back(Aggregate(context, "min", {3}, 7));
	vector<unique_ptr<Expression>> groups;
	groups.push_back(Ref(2, LogicalType::INTEGER));
	groups.push_back(Ref(5, LogicalType::VARCHAR));
	auto &op = plan.Make<PhysicalHashAggregate>(context, vector<LogicalType>(5, LogicalType::BIGINT),
	                                            std::move(aggregates), std::move(groups), 1000)
	               .Cast<PhysicalHashAggregate>();
	ASSERT_EQ(op.grouping_sets.size(), 1u);
	EXPECT_EQ(op.grouping_sets[0], (GroupingSet {0, 1}));
	EXPECT_EQ(op.groupings.size(), 1u);
	EXPECT_EQ(op.input_group_types,
	          (vector<LogicalType> {LogicalType::SQLNULL, LogicalType::SQLNULL, LogicalType::INTEGER,
	                                LogicalType::SQLNULL, LogicalType::SQLNULL, LogicalType::VARCHAR}));
	auto &data = op.grouped_aggregate_data;
	// the filters now read payload columns 3 and 4; their input columns are remembered
	auto &first_filter = *data.bindings[0]->filter;
	auto &second_filter = *data.bindings[2]->filter;
	EXPECT_EQ(first_filter.Cast<BoundReferenceExpression>().index, 3u);
	EXPECT_EQ(second_filter.Cast<BoundReferenceExpression>().index, 4u);
	EXPECT_EQ(op.filter_indexes.at(&first_filter), 6u);
	EXPECT_EQ(op.filter_indexes.at(&second_filter), 7u);
	EXPECT_EQ(op.non_distinct_filter, (unsafe_vector<idx_t> {0, 1, 2}));
	EXPECT_FALSE(op.CanSkipRegularSink());

	auto params = op.ParamsToString();
	ASSERT_EQ(params.size(), 3u);
	EXPECT_EQ(params["Groups"], "#2\n#5");
	EXPECT_EQ(params["__estimated_cardinality__"], "1000");
}

TEST(PhysicalHashAggregate, GroupingSetsAndEmptyAggregation) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	PhysicalPlan plan(Allocator::DefaultAllocator());
	vector<unique_ptr<Expression>> groups;
	groups.push_back(Ref(0, LogicalType::INTEGER));
	groups.push_back(Ref(1, LogicalType::INTEGER));
	vector<GroupingSet> sets {{0}, {1}, {}};
	auto &op = plan.Make<PhysicalHashAggregate>(context, vector<LogicalType>(3, LogicalType::INTEGER),
	                                            vector<unique_ptr<Expression>>(), std::move(groups), sets,
	                                            vector<vector<idx_t>> {{0, 1}}, 10)
	               .Cast<PhysicalHashAggregate>();
	EXPECT_EQ(op.groupings.size(), 3u);
	EXPECT_EQ(&op.groupings[2].table_data.grouping_set, &op.grouping_sets[2]);
	// a DISTINCT without aggregates keeps its rows in the main tables
	EXPECT_FALSE(op.CanSkipRegularSink());

	auto &ungrouped = plan.Make<PhysicalHashAggregate>(context, vector<LogicalType> {LogicalType::BIGINT},
	                                                   vector<unique_ptr<Expression>>(), 1)
	                      .Cast<PhysicalHashAggregate>();
	EXPECT_EQ(ungrouped.grouping_sets, (vector<GroupingSet> {GroupingSet()}));
	EXPECT_TRUE(ungrouped.input_group_types.empty());
	auto params = ungrouped.ParamsToString();
	EXPECT_EQ(params["Groups"], "");
}

TEST(PhysicalHashAggregate, PlannerChoosesItForGroupsAndAggregatesWithoutSimpleUpdate) {
	OperatorTestDatabase db(4);
	auto &context = db.Context();
	NumbersOptions options;
	options.rows = 100;
	options.columns = {0, 3};
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(context, "count", Arguments(ColumnRef(1, 0, LogicalType::BIGINT))));
	vector<unique_ptr<Expression>> groups;
	groups.push_back(ColumnRef(1, 1, LogicalType::INTEGER));
	auto prepared = Prepare(context, AggregateOver(NumbersGet(options), std::move(aggregates), std::move(groups)));
	auto &root = prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::HASH_GROUP_BY);
	// the group and the argument come from a projection below, the group first
	EXPECT_EQ(root.children[0].get().types, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::BIGINT}));

	vector<unique_ptr<Expression>> not_simple;
	not_simple.push_back(BindAggregate(context, "count", Arguments(ColumnRef(1, 0, LogicalType::BIGINT))));
	not_simple[0]->Cast<BoundAggregateExpression>().function.simple_update = nullptr;
	auto ungrouped = Prepare(context, AggregateOver(NumbersGet(options), std::move(not_simple)));
	EXPECT_EQ(ungrouped->physical_plan->Root().type, PhysicalOperatorType::HASH_GROUP_BY);
}


namespace {

unique_ptr<Expression> DistinctCall(ClientContext &context, const std::string &name, vector<idx_t> arguments,
                                    optional_idx filter_column = optional_idx()) {
	vector<unique_ptr<Expression>> children;
	for (auto argument : arguments) {
		children.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, argument));
	}
	unique_ptr<Expression> filter;
	if (filter_column.IsValid()) {
		filter = make_uniq<BoundReferenceExpression>(LogicalType::BOOLEAN, filter_column.GetIndex());
	}
	return BindAggregate(context, name, std::move(children), std::move(filter), AggregateType::DISTINCT);
}

//! A DISTINCT call over two columns; only its arguments matter to the distinct tables.
unique_ptr<Expression> TwoArgumentCall(ClientContext &context, idx_t first, idx_t second) {
	auto count = DistinctCall(context, "count", {first});
	auto &aggregate = count->Cast<BoundAggregateExpression>();
	aggregate.children.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, second));
	return count;
}

} // namespace

TEST(DistinctAggregateCollectionInfo, SharesTablesBetweenAggregatesWithTheSameInputs) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	struct ShareCase {
		const char *name;
		std::function<vector<unique_ptr<Expression>>()> aggregates;
		vector<idx_t> indices;
		vector<idx_t> tables;
	};
	auto list = [](vector<unique_ptr<Expression>> &&first, unique_ptr<Expression> next) {
		first.push_back(std::move(next));
		return std::move(first);
	};
	const ShareCase cases[] = {
	    {"count(DISTINCT x), sum(DISTINCT x), count(DISTINCT y)",
	     [&]() {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(DistinctCall(context, "count", {0}));
		     result.push_back(DistinctCall(context, "max", {0}));
		     return list(std::move(result), DistinctCall(context, "count", {1}));
	     },
	     {0, 1, 2},
	     {0, 0, 1}},
	    {"max(x), count(DISTINCT x)",
	     [&]() {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(BindAggregate(context, "max", Arguments(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0))));
		     return list(std::move(result), DistinctCall(context, "count", {0}));
	     },
	     {1},
	     {0}},
	    {"one with a FILTER, one without",
	     [&]() {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(DistinctCall(context, "count", {0}, 3));
		     return list(std::move(result), DistinctCall(context, "count", {0}));
	     },
	     {0, 1},
	     {0, 1}},
	    {"equal filters",
	     [&]() {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(DistinctCall(context, "count", {0}, 3));
		     return list(std::move(result), DistinctCall(context, "max", {0}, 3));
	     },
	     {0, 1},
	     {0, 0}},
	    {"filters on different columns",
	     [&]() {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(DistinctCall(context, "count", {0}, 3));
		     return list(std::move(result), DistinctCall(context, "count", {0}, 4));
	     },
	     {0, 1},
	     {0, 1}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto aggregates = entry.aggregates();
		auto info = DistinctAggregateCollectionInfo::Create(aggregates);
		ASSERT_NE(info, nullptr);
		EXPECT_EQ(info->Indices(), entry.indices);
		idx_t table_count = 0;
		for (idx_t i = 0; i < entry.indices.size(); i++) {
			EXPECT_EQ(info->table_map.at(entry.indices[i]), entry.tables[i]);
			table_count = std::max(table_count, entry.tables[i] + 1);
		}
		EXPECT_EQ(info->table_count, table_count);

		DistinctAggregateData data(*info, TupleDataValidityType::CAN_HAVE_NULL_VALUES);
		for (idx_t i = 0; i < aggregates.size(); i++) {
			bool is_distinct = std::find(entry.indices.begin(), entry.indices.end(), i) != entry.indices.end();
			EXPECT_EQ(data.IsDistinct(i), is_distinct);
		}
		// the ungrouped form groups on the arguments only
		EXPECT_EQ(data.grouping_sets[0], (GroupingSet {0}));
	}

	vector<unique_ptr<Expression>> none;
	none.push_back(BindAggregate(context, "count_star", {}));
	EXPECT_EQ(DistinctAggregateCollectionInfo::Create(none), nullptr);
}

TEST(DistinctAggregateData, DistinctTablesGroupOnTheGroupsThenTheArguments) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(TwoArgumentCall(context, 4, 5));
	aggregates.push_back(TwoArgumentCall(context, 5, 4));
	auto info = DistinctAggregateCollectionInfo::Create(aggregates);
	// arguments are compared position by position
	EXPECT_EQ(info->table_count, 2u);
	vector<unique_ptr<Expression>> groups;
	for (idx_t i = 0; i < 3; i++) {
		groups.push_back(make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, i));
	}
	DistinctAggregateData data(*info, GroupingSet {1}, &groups, TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	EXPECT_EQ(data.grouping_sets[0], (GroupingSet {1, 3, 4}));
	EXPECT_EQ(data.grouped_aggregate_data[0]->group_types,
	          (vector<LogicalType> {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER,
	                                LogicalType::BIGINT, LogicalType::BIGINT}));
	EXPECT_EQ(&data.radix_tables[1]->grouping_set, &data.grouping_sets[1]);
}

TEST(PhysicalHashAggregate, GroupByGoesExternalUnderASmallMemoryLimit) {
	DBConfig config;
	// Room for the thread tables and the first block of each spill partition, not for all groups.
	config.options.maximum_memory = 320ULL << 20;
	config.options.temporary_directory = ::testing::TempDir() + "/vellum_group_by_external_" + std::to_string(getpid());
	auto db = OpenTestInstance(&config);
	auto &scheduler = TaskScheduler::GetScheduler(*db);
	scheduler.SetThreads(2, 1);
	scheduler.RelaunchThreads();
	Connection connection(*db);
	auto &context = *connection.context;

	// SELECT i, count(*), max(twice) FROM numbers GROUP BY i: every group once
	constexpr idx_t ROWS = 3200000;
	NumbersOptions options;
	options.rows = ROWS;
	options.columns = {0, 1};
	vector<unique_ptr<Expression>> aggregates;
	aggregates.push_back(BindAggregate(context, "count_star", {}));
	aggregates.push_back(BindAggregate(context, "max", Arguments(ColumnRef(1, 1, LogicalType::BIGINT))));
	vector<unique_ptr<Expression>> groups;
	groups.push_back(ColumnRef(1, 0, LogicalType::BIGINT));
	auto run = RunPlan(context, AggregateOver(NumbersGet(options), std::move(aggregates), std::move(groups)));
	ASSERT_FALSE(run.result->HasError()) << run.result->GetError();

	vector<bool> seen(ROWS, false);
	idx_t row_count = 0;
	while (auto chunk = run.result->Fetch()) {
		if (chunk->RowCount() == 0) {
			break;
		}
		chunk->Flatten();
		auto keys = FlatVector::GetData<int64_t>(chunk->columns[0]);
		auto counts = FlatVector::GetData<int64_t>(chunk->columns[1]);
		auto maxima = FlatVector::GetData<int64_t>(chunk->columns[2]);
		for (idx_t row = 0; row < chunk->RowCount(); row++) {
			ASSERT_LT(keys[row], int64_t(ROWS));
			ASSERT_FALSE(seen[keys[row]]) << "group " << keys[row] << " returned twice";
			seen[keys[row]] = true;
			ASSERT_EQ(counts[row], 1);
			ASSERT_EQ(maxima[row], 2 * keys[row]);
		}
		row_count += chunk->RowCount();
	}
	EXPECT_EQ(row_count, ROWS);

	auto &root = run.prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::HASH_GROUP_BY);
	auto &sink = root.sink_state->Cast<HashAggregateGlobalSinkState>();
	auto &table_state = sink.grouping_states[0].table_state->Cast<RadixHTGlobalSinkState>();
	EXPECT_TRUE(table_state.external);
	EXPECT_EQ(table_state.partitions.size(), idx_t(1) << RadixHTConfig::GetExternalRadixBits());
}

} // namespace vellum
