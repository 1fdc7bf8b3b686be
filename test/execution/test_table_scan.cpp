#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/execution/operator/filter/physical_filter.hpp"
#include "vellum/execution/operator/scan/physical_table_scan.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/filter/constant_filter.hpp"

#include <cmath>
#include <limits>

namespace vellum {

using namespace operator_test;
using namespace planner_test;

namespace {

unique_ptr<TableFilter> LessThan(int64_t value) {
	return make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHAN, Value::BIGINT(value));
}

//! A table scan of test_numbers made directly, over the given columns.
PhysicalTableScan &MakeScan(PhysicalPlan &plan, TableFunction function, vector<ColumnIndex> column_ids,
                            unique_ptr<TableFilterSet> filters = nullptr, NumbersOptions options = NumbersOptions(),
                            vector<idx_t> projection_ids = vector<idx_t>()) {
	auto bind_data = make_uniq<NumbersBindData>();
	bind_data->rows = options.rows;
	bind_data->max_threads = options.max_threads;
	vector<LogicalType> types;
	for (auto &column : column_ids) {
		types.push_back(IsVirtualColumn(column.GetPrimaryIndex()) ? LogicalType::BIGINT
		                                                          : NumbersTypes()[column.GetPrimaryIndex()]);
	}
	return plan
	    .Make<PhysicalTableScan>(types, std::move(function), std::move(bind_data), NumbersTypes(), std::move(column_ids),
	                             std::move(projection_ids), NumbersNames(), std::move(filters), idx_t(123),
	                             ExtraOperatorInfo(), vector<Value>(), virtual_column_map_t())
	    .Cast<PhysicalTableScan>();
}

struct TableScanTest : public ::testing::Test {
	TableScanTest() : db(4), plan(Allocator::DefaultAllocator()) {}

	ClientContext &Context() { return db.Context(); }

	OperatorTestDatabase db;
	PhysicalPlan plan;
};

//===--------------------------------------------------------------------===//
// Source states
//===--------------------------------------------------------------------===//
unique_ptr<GlobalTableFunctionState> NullInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	return nullptr;
}

TEST_F(TableScanTest, ThreadsComeFromTheFunctionsGlobalState) {
	struct ThreadCase {
		const char *name;
		table_function_init_global_t init_global;
		idx_t max_threads;
	};
	const ThreadCase cases[] = {
	    {"no global init", nullptr, 1},
	    {"global init returning nothing", NullInitGlobal, 0},
	    {"the function's state", NumbersInitGlobal, 6},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto function = NumbersFunction();
		function.init_global = entry.init_global;
		NumbersOptions options;
		options.max_threads = 6;
		auto &scan = MakeScan(plan, function, {ColumnIndex(0)}, nullptr, options);
		auto state = scan.GetGlobalSourceState(Context());
		EXPECT_EQ(state->MaxThreads(), entry.max_threads);
	}
	auto &scan = MakeScan(plan, NumbersFunction(), {ColumnIndex(0)});
	EXPECT_TRUE(scan.ParallelSource());
	EXPECT_TRUE(scan.SupportsPartitioning(OperatorPartitionInfo::BatchIndex()));
	EXPECT_TRUE(scan.SupportsPartitioning(OperatorPartitionInfo(vector<column_t> {0})));
	auto without_partitions = NumbersFunction();
	without_partitions.get_partition_data = nullptr;
	EXPECT_FALSE(MakeScan(plan, without_partitions, {ColumnIndex(0)}).SupportsPartitioning(OperatorPartitionInfo()));
}

TEST_F(TableScanTest, InitInputCarriesColumnsProjectionsFiltersAndTheOperator) {
	InitRecord() = NumbersInitRecord();
	auto filters = make_uniq<TableFilterSet>();
	filters->filters[1] = LessThan(10);
	auto &scan = MakeScan(plan, NumbersFunction(), {ColumnIndex(4), ColumnIndex(1)}, std::move(filters),
	                      NumbersOptions(), {0});
	auto gstate = scan.GetGlobalSourceState(Context());
	ThreadContext thread(Context());
	ExecutionContext execution(Context(), thread, nullptr);
	auto lstate = scan.GetLocalSourceState(execution, *gstate);
	auto &record = InitRecord();
	EXPECT_EQ(record.global_inits, 1u);
	EXPECT_EQ(record.local_inits, 1u);
	EXPECT_EQ(record.column_ids, (vector<column_t> {4, 1}));
	EXPECT_EQ(record.projection_ids, (vector<idx_t> {0}));
	EXPECT_EQ(record.filter_count, 1u);
	EXPECT_TRUE(record.had_operator);
}

TEST_F(TableScanTest, DynamicFiltersPresentAtStartAreMergedForTheFunctionOnly) {
	InitRecord() = NumbersInitRecord();
	auto filters = make_uniq<TableFilterSet>();
	filters->filters[0] = LessThan(10);
	auto &scan = MakeScan(plan, NumbersFunction(), {ColumnIndex(0), ColumnIndex(1)}, std::move(filters));
	scan.dynamic_filters = make_shared_ptr<DynamicTableFilterSet>();
	scan.GetGlobalSourceState(Context());
	EXPECT_EQ(InitRecord().filter_count, 1u);

	auto &other = MakeScan(plan, NumbersFunction(), {ColumnIndex(0)});
	scan.dynamic_filters->PushFilter(other, 1, LessThan(20));
	scan.GetGlobalSourceState(Context());
	EXPECT_EQ(InitRecord().filter_count, 2u);
	// the plan text shows the planned filters only
	EXPECT_EQ(scan.ParamsToString()["Filters"], "i<10");
}

double reported_progress = 0;

double FixedProgress(ClientContext &context, const FunctionData *bind_data,
                     const GlobalTableFunctionState *global_state) {
	return reported_progress;
}

TEST_F(TableScanTest, ProgressIsNormalisedOrInvalid) {
	struct ProgressCase {
		double reported;
		bool valid;
		double done;
	};
	const ProgressCase cases[] = {{100, true, 1000},
	                              {0, true, 0},
	                              {25, true, 250},
	                              {100.5, false, 0},
	                              {-1, false, 0},
	                              {std::numeric_limits<double>::quiet_NaN(), false, 0}};
	auto function = NumbersFunction();
	function.table_scan_progress = FixedProgress;
	auto &scan = MakeScan(plan, function, {ColumnIndex(0)});
	auto state = scan.GetGlobalSourceState(Context());
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.reported);
		reported_progress = entry.reported;
		auto progress = scan.GetProgress(Context(), *state);
		EXPECT_EQ(progress.IsValid(), entry.valid);
		if (entry.valid) {
			EXPECT_EQ(progress.done, entry.done);
			EXPECT_EQ(progress.total, 1000);
		} else {
			EXPECT_TRUE(progress.invalid);
			EXPECT_EQ(progress.total, 1);
		}
	}
	auto without = NumbersFunction();
	without.table_scan_progress = nullptr;
	auto &plain = MakeScan(plan, without, {ColumnIndex(0)});
	EXPECT_TRUE(plain.GetProgress(Context(), *plain.GetGlobalSourceState(Context())).invalid);
}

//===--------------------------------------------------------------------===//
// Description
//===--------------------------------------------------------------------===//
InsertionOrderPreservingMap<std::string> NumbersToString(TableFunctionToStringInput &input) {
	InsertionOrderPreservingMap<std::string> result;
	result["Rows"] = std::to_string(input.bind_data->Cast<NumbersBindData>().rows);
	result["Table"] = "numbers";
	return result;
}

TEST_F(TableScanTest, NameIsTheUpperCasedFunctionAndExtraText) {
	EXPECT_EQ(MakeScan(plan, NumbersFunction(), {ColumnIndex(0)}).GetName(), "TEST_NUMBERS ");
	auto function = NumbersFunction();
	function.extra_info = "(sequential)";
	EXPECT_EQ(MakeScan(plan, function, {ColumnIndex(0)}).GetName(), "TEST_NUMBERS (SEQUENTIAL)");
}

TEST_F(TableScanTest, ParamsShowFunctionProjectionsFiltersAndFiles) {
	auto filters = make_uniq<TableFilterSet>();
	filters->filters[0] = LessThan(10);
	filters->filters[2] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::INTEGER(3));
	auto &scan = MakeScan(plan, NumbersFunction(), {ColumnIndex(0), ColumnIndex(2), ColumnIndex(3)},
	                      std::move(filters));
	auto params = scan.ParamsToString();
	vector<std::string> keys;
	for (auto &entry : params) {
		keys.push_back(entry.first);
	}
	EXPECT_EQ(keys, (vector<std::string> {"Function", "Projections", "Filters", "__estimated_cardinality__"}));
	EXPECT_EQ(params["Function"], "TEST_NUMBERS");
	EXPECT_EQ(params["Projections"], "i\nlabel\nmaybe");
	EXPECT_EQ(params["Filters"], "i<10\nmaybe=3");
	EXPECT_EQ(params["__estimated_cardinality__"], "123");

	auto function = NumbersFunction();
	function.to_string = NumbersToString;
	function.projection_pushdown = false;
	function.filter_pushdown = false;
	auto &described = MakeScan(plan, function, {ColumnIndex(0)});
	described.extra_info.file_filters = "(filename = 'a.csv')";
	described.extra_info.total_files = 10;
	described.extra_info.filtered_files = 3;
	described.extra_info.sample_options = make_uniq<SampleOptions>();
	described.extra_info.sample_options->sample_size = Value::DOUBLE(12.5);
	auto described_params = described.ParamsToString();
	keys.clear();
	for (auto &entry : described_params) {
		keys.push_back(entry.first);
	}
	EXPECT_EQ(keys, (vector<std::string> {"Rows", "Table", "Sample Method", "File Filters", "Scanning Files",
	                                      "__estimated_cardinality__"}));
	EXPECT_EQ(described_params["Rows"], "10000");
	EXPECT_EQ(described_params["Sample Method"], "System: 12.5%");
	EXPECT_EQ(described_params["Scanning Files"], "3/10");
}

TEST_F(TableScanTest, ProjectionsFollowPrunedColumnsAndStructPaths) {
	// with filter pruning only the projected positions are shown
	auto pruning = NumbersFunction();
	pruning.filter_prune = true;
	auto &pruned = MakeScan(plan, pruning, {ColumnIndex(0), ColumnIndex(2), ColumnIndex(3)}, nullptr,
	                        NumbersOptions(), {2, 0});
	EXPECT_EQ(pruned.ParamsToString()["Projections"], "maybe\ni");

	// no columns: the key is there, empty
	auto &none = MakeScan(plan, NumbersFunction(), {});
	auto params = none.ParamsToString();
	ASSERT_TRUE(params.contains("Projections"));
	EXPECT_EQ(params["Projections"], "");

	auto inner = LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"y", LogicalType::INTEGER}});
	auto outer = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", inner}});
	std::string text;
	PhysicalTableScan::AddProjectionNames(ColumnIndex(0, {ColumnIndex(0), ColumnIndex(1, {ColumnIndex(1)})}), "s",
	                                      outer, text);
	EXPECT_EQ(text, "s.a\ns.b.y");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          std::string out;
		          PhysicalTableScan::AddProjectionNames(ColumnIndex(0, {ColumnIndex(5)}), "s", outer, out);
	          }),
	          "Attempted to access index 5 within vector of size 2");
}

TEST_F(TableScanTest, FiltersOnVirtualColumnsUseTheirNames) {
	auto filters = make_uniq<TableFilterSet>();
	filters->filters[1] = LessThan(5);
	auto &scan = MakeScan(plan, NumbersFunction(), {ColumnIndex(0), ColumnIndex(COLUMN_IDENTIFIER_ROW_ID)},
	                      std::move(filters));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { scan.ParamsToString(); }), "Virtual column not found");
	scan.virtual_columns[COLUMN_IDENTIFIER_ROW_ID] = TableColumn("rowid", LogicalType::BIGINT);
	EXPECT_EQ(scan.ParamsToString()["Filters"], "rowid<5");
}

TEST_F(TableScanTest, EqualityComparesFunctionColumnsAndBindData) {
	auto &first = MakeScan(plan, NumbersFunction(), {ColumnIndex(0), ColumnIndex(1)});
	auto &same = MakeScan(plan, NumbersFunction(), {ColumnIndex(0), ColumnIndex(1, {ColumnIndex(0)})});
	auto &other_columns = MakeScan(plan, NumbersFunction(), {ColumnIndex(1), ColumnIndex(0)});
	NumbersOptions fewer;
	fewer.rows = 5;
	auto &other_data = MakeScan(plan, NumbersFunction(), {ColumnIndex(0), ColumnIndex(1)}, nullptr, fewer);
	auto renamed = NumbersFunction();
	renamed.name = "other_numbers";
	auto &other_function = MakeScan(plan, renamed, {ColumnIndex(0), ColumnIndex(1)});
	EXPECT_TRUE(first.Equals(same));
	EXPECT_FALSE(first.Equals(other_columns));
	EXPECT_FALSE(first.Equals(other_data));
	EXPECT_FALSE(first.Equals(other_function));
	EXPECT_FALSE(first.Equals(plan.Make<TestSource>(TestSourceOptions())));
}

//===--------------------------------------------------------------------===//
// In-out functions with constant arguments
//===--------------------------------------------------------------------===//
struct InOutState : public GlobalTableFunctionState {
	idx_t in_out_calls = 0;
	idx_t final_calls = 0;
	bool block_once = false;
};

//! The state the last global init made, so a test can steer it.
InOutState *last_in_out_state = nullptr;

unique_ptr<GlobalTableFunctionState> InOutInit(ClientContext &context, TableFunctionInitInput &input) {
	auto result = make_uniq<InOutState>();
	last_in_out_state = result.get();
	return std::move(result);
}

//! Emits the argument times 10 plus the call number for two calls, then nothing.
OperatorResultType InOutFunction(ExecutionContext &context, TableFunctionInput &input, DataChunk &input_chunk,
                                 DataChunk &output) {
	auto &state = input.global_state->Cast<InOutState>();
	if (state.block_once) {
		state.block_once = false;
		return OperatorResultType::BLOCKED;
	}
	auto call = state.in_out_calls++;
	if (call < 2) {
		auto argument = input_chunk.GetValue(0, 0).GetValue<int64_t>();
		output.SetValue(0, 0, Value::BIGINT(argument * 10 + static_cast<int64_t>(call)));
		output.SetRowCount(1);
	}
	return OperatorResultType::NEED_MORE_INPUT;
}

//! Emits -1 on its first call only.
OperatorFinalizeResultType InOutFinal(ExecutionContext &context, TableFunctionInput &input, DataChunk &output) {
	auto &state = input.global_state->Cast<InOutState>();
	if (state.final_calls++ == 0) {
		output.SetValue(0, 0, Value::BIGINT(-1));
		output.SetRowCount(1);
	}
	return OperatorFinalizeResultType::FINISHED;
}

TableFunction InOutTableFunction() {
	TableFunction function("test_in_out", {LogicalType::BIGINT}, nullptr, nullptr, InOutInit);
	function.in_out_function = InOutFunction;
	function.in_out_function_final = InOutFinal;
	return function;
}

TEST_F(TableScanTest, InOutFunctionRunsOverItsArgumentsThenItsFinalPhase) {
	auto get = make_uniq<LogicalGet>(1, InOutTableFunction(), nullptr, vector<LogicalType> {LogicalType::BIGINT},
	                                 vector<std::string> {"value"});
	get->AddColumnId(0);
	get->parameters.push_back(Value::BIGINT(4));
	auto run = RunPlan(Context(), std::move(get));
	auto &scan = run.prepared->physical_plan->Root();
	ASSERT_EQ(scan.type, PhysicalOperatorType::TABLE_SCAN);
	EXPECT_FALSE(scan.ParallelSource());
	EXPECT_EQ(IntegerColumn(run.Materialized()), (vector<int64_t> {40, 41, -1}));
}

TEST_F(TableScanTest, BlockedInOutFunctionParksOrFinishes) {
	auto &scan = plan
	                 .Make<PhysicalTableScan>(vector<LogicalType> {LogicalType::BIGINT}, InOutTableFunction(), nullptr,
	                                          vector<LogicalType> {LogicalType::BIGINT}, vector<ColumnIndex> {ColumnIndex(0)},
	                                          vector<idx_t>(), vector<std::string> {"value"}, nullptr, idx_t(1),
	                                          ExtraOperatorInfo(), vector<Value> {Value::BIGINT(2)},
	                                          virtual_column_map_t())
	                 .Cast<PhysicalTableScan>();
	ThreadContext thread(Context());
	ExecutionContext execution(Context(), thread, nullptr);
	for (bool can_block : {true, false}) {
		SCOPED_TRACE(can_block);
		auto gstate = scan.GetGlobalSourceState(Context());
		auto lstate = scan.GetLocalSourceState(execution, *gstate);
		if (!can_block) {
			gstate->PreventBlocking();
		}
		// reach into the function's state through a first, unblocked call
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), scan.types);
		InterruptState interrupt_state;
		OperatorSourceInput input {*gstate, *lstate, interrupt_state};
		EXPECT_EQ(scan.GetData(execution, chunk, input), SourceResultType::HAVE_MORE_OUTPUT);
		EXPECT_EQ(chunk.GetValue(0, 0).GetValue<int64_t>(), 20);
		chunk.Reset();
		// the next call blocks
		last_in_out_state->block_once = true;
		auto result = scan.GetData(execution, chunk, input);
		if (can_block) {
			EXPECT_EQ(result, SourceResultType::BLOCKED);
			EXPECT_EQ(gstate->blocked_tasks.size(), 1u);
		} else {
			EXPECT_EQ(result, SourceResultType::FINISHED);
			EXPECT_TRUE(gstate->blocked_tasks.empty());
		}
	}
}

//===--------------------------------------------------------------------===//
// Planning of scans
//===--------------------------------------------------------------------===//
bool RejectLabelFilters(const FunctionData &bind_data, idx_t column_index) {
	return column_index != 2;
}

TEST_F(TableScanTest, PushedFiltersReachTheFunction) {
	auto get = NumbersGet();
	get->table_filters.filters[0] = LessThan(100);
	auto run = RunPlan(Context(), std::move(get));
	auto &scan = run.prepared->physical_plan->Root().Cast<PhysicalTableScan>();
	ASSERT_TRUE(scan.table_filters);
	EXPECT_EQ(scan.table_filters->filters.count(0), 1u);
	EXPECT_EQ(scan.dynamic_filters, nullptr);
	EXPECT_EQ(IntegerColumn(run.Materialized()), Sequence(100));

	auto plain = RunPlan(Context(), NumbersGet());
	EXPECT_FALSE(plain.prepared->physical_plan->Root().Cast<PhysicalTableScan>().table_filters);
}

TEST_F(TableScanTest, FiltersTheFunctionRejectsRunAboveTheScan) {
	struct RejectCase {
		const char *name;
		vector<idx_t> projection_ids;
		vector<idx_t> expected_projection_ids;
	};
	const RejectCase cases[] = {
	    {"filter column not projected", {0}, {0, 1}},
	    {"filter column projected", {1, 0}, {1, 0}},
	    {"every column projected", {}, {}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto function = NumbersFunction();
		function.supports_pushdown_type = RejectLabelFilters;
		function.filter_prune = true;
		NumbersOptions options;
		options.columns = {0, 2};
		auto get = NumbersGet(options, function);
		get->projection_ids = entry.projection_ids;
		get->table_filters.filters[0] = LessThan(100);
		get->table_filters.filters[2] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value("v7"));
		auto run = RunPlan(Context(), std::move(get));
		auto &root = run.prepared->physical_plan->Root();
		ASSERT_EQ(root.type, PhysicalOperatorType::FILTER);
		auto &scan = root.children[0].get().Cast<PhysicalTableScan>();
		EXPECT_EQ(scan.projection_ids, entry.expected_projection_ids);
		ASSERT_TRUE(scan.table_filters);
		EXPECT_EQ(scan.table_filters->filters.size(), 1u);
		EXPECT_EQ(scan.table_filters->filters.count(0), 1u);
		EXPECT_EQ(root.types, scan.types);
		auto &result = run.Materialized();
		ASSERT_EQ(result.RowCount(), 1u);
		auto i_column = entry.projection_ids.size() == 2 && entry.projection_ids[0] == 1 ? 1 : 0;
		EXPECT_EQ(result.GetValue(i_column, 0).GetValue<int64_t>(), 7);
	}
}

TEST_F(TableScanTest, FunctionsWithoutProjectionPushdownGetAProjection) {
	auto function = NumbersFunction();
	function.projection_pushdown = false;
	NumbersOptions options;
	options.rows = 50;
	options.all_columns = true;
	options.columns = {0, 1, 2, 3, 4};
	auto all = RunPlan(Context(), NumbersGet(options, function));
	EXPECT_EQ(all.prepared->physical_plan->Root().type, PhysicalOperatorType::TABLE_SCAN);
	EXPECT_EQ(IntegerColumn(all.Materialized(), 4), Sequence(50));

	options.columns = {1, 0};
	auto reordered = RunPlan(Context(), NumbersGet(options, function));
	auto &root = reordered.prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::PROJECTION);
	EXPECT_EQ(root.types, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::BIGINT}));
	auto &scan = root.children[0].get();
	EXPECT_EQ(scan.types, NumbersTypes());
	auto &result = reordered.Materialized();
	EXPECT_EQ(IntegerColumn(result, 1), Sequence(50));

	auto get = NumbersGet(NumbersOptions(), function);
	get->virtual_columns[COLUMN_IDENTIFIER_ROW_ID] = TableColumn("rowid", LogicalType::BIGINT);
	get->AddColumnId(COLUMN_IDENTIFIER_ROW_ID);
	PhysicalPlanGenerator generator(Context());
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { generator.Plan(std::move(get)); }),
	          "Virtual columns require projection pushdown");
}

TEST_F(TableScanTest, ScanPlanningErrors) {
	auto get = NumbersGet();
	get->table_filters.filters[3] = LessThan(1);
	PhysicalPlanGenerator generator(Context());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { generator.Plan(std::move(get)); }),
	          "Could not find column index for table filter");

	// a get over an input becomes an in-out function over the planned input
	auto with_input = NumbersGet();
	with_input->AddChild(NumbersGet());
	PhysicalPlanGenerator second(Context());
	auto plan = second.Plan(std::move(with_input));
	auto &root = plan->Root();
	EXPECT_EQ(root.type, PhysicalOperatorType::INOUT_FUNCTION);
	ASSERT_EQ(root.children.size(), 1u);
	EXPECT_EQ(root.children[0].get().type, PhysicalOperatorType::TABLE_SCAN);

	auto too_few_inputs = NumbersGet();
	too_few_inputs->input_table_types.assign(6, LogicalType::BIGINT);
	too_few_inputs->AddChild(NumbersGet());
	PhysicalPlanGenerator third(Context());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { third.Plan(std::move(too_few_inputs)); }),
	          "Mismatch between input table types and child node types - expected 6 but got 1");
}

} // namespace

} // namespace vellum
