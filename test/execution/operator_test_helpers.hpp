#pragma once

// A numbering table function and the plumbing to run hand-built logical plans through the
// physical planner, the executor and a connection's result collection.

#include "../parallel/parallel_test_operators.hpp"
#include "../planner/planner_test_helpers.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace vellum {
namespace operator_test {

//===--------------------------------------------------------------------===//
// test_numbers: rows i = 0 .. rows-1 in chunks of `chunk_size`, read by many threads
//===--------------------------------------------------------------------===//
//! Its columns, by column id: i BIGINT, twice BIGINT (2 * i), label VARCHAR ("v" and i),
//! maybe INTEGER (NULL when i is a multiple of 5, else i mod 7), remainder BIGINT (i mod 1000).
inline vector<LogicalType> NumbersTypes() {
	return {LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::VARCHAR, LogicalType::INTEGER,
	        LogicalType::BIGINT};
}
inline vector<std::string> NumbersNames() {
	return {"i", "twice", "label", "maybe", "remainder"};
}

struct NumbersBindData : public TableFunctionData {
	idx_t rows = 0;
	idx_t chunk_size = DEFAULT_VECTOR_CAPACITY;
	idx_t max_threads = 8;
	//! Emit every column whatever is read, as a function without projection pushdown does.
	bool all_columns = false;

	unique_ptr<FunctionData> Copy() const override {
		auto result = make_uniq<NumbersBindData>();
		result->rows = rows;
		result->chunk_size = chunk_size;
		result->max_threads = max_threads;
		result->all_columns = all_columns;
		return std::move(result);
	}
	bool Equals(const FunctionData &other_p) const override {
		auto &other = other_p.Cast<NumbersBindData>();
		return rows == other.rows && chunk_size == other.chunk_size;
	}
};

struct NumbersGlobalState : public GlobalTableFunctionState {
	idx_t MaxThreads() const override { return max_threads; }

	idx_t max_threads = 1;
	idx_t chunk_count = 0;
	std::atomic<idx_t> next_chunk {0};
	std::atomic<idx_t> chunks_done {0};
	vector<column_t> column_ids;
	//! The positions of `column_ids` that leave the function; empty: all.
	vector<idx_t> projection_ids;
	optional_ptr<TableFilterSet> filters;
};

struct NumbersLocalState : public LocalTableFunctionState {
	idx_t chunk_index = 0;
};

//! What the global init saw last, for the tests of the init input.
struct NumbersInitRecord {
	idx_t global_inits = 0;
	//! Every worker thread makes its own local state: counted from several threads at once.
	std::atomic<idx_t> local_inits {0};
	vector<column_t> column_ids;
	vector<idx_t> projection_ids;
	idx_t filter_count = 0;
	bool had_operator = false;
	//! Chunks the scans produced since the record was reset.
	std::atomic<idx_t> chunks_scanned {0};

	NumbersInitRecord() = default;
	NumbersInitRecord &operator=(const NumbersInitRecord &other) {
		global_inits = other.global_inits;
		local_inits = other.local_inits.load();
		column_ids = other.column_ids;
		projection_ids = other.projection_ids;
		filter_count = other.filter_count;
		had_operator = other.had_operator;
		chunks_scanned = other.chunks_scanned.load();
		return *this;
	}
};
inline NumbersInitRecord &InitRecord() {
	static NumbersInitRecord record;
	return record;
}

inline unique_ptr<GlobalTableFunctionState> NumbersInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	auto &bind_data = input.bind_data->Cast<NumbersBindData>();
	auto result = make_uniq<NumbersGlobalState>();
	result->max_threads = bind_data.max_threads;
	result->chunk_count = (bind_data.rows + bind_data.chunk_size - 1) / bind_data.chunk_size;
	result->column_ids = input.column_ids;
	result->projection_ids = input.projection_ids;
	if (bind_data.all_columns) {
		result->column_ids = {0, 1, 2, 3, 4};
		result->projection_ids.clear();
	}
	result->filters = input.filters;
	auto &record = InitRecord();
	record.global_inits++;
	record.column_ids = input.column_ids;
	record.projection_ids = input.projection_ids;
	record.filter_count = input.filters ? input.filters->filters.size() : 0;
	record.had_operator = input.op != nullptr;
	return std::move(result);
}

inline unique_ptr<LocalTableFunctionState> NumbersInitLocal(ExecutionContext &context, TableFunctionInitInput &input,
                                                            GlobalTableFunctionState *global_state) {
	InitRecord().local_inits++;
	return make_uniq<NumbersLocalState>();
}

//! Fills the columns of rows [start, start + count), applies the pushed filters (keyed by
//! position in the column ids) and outputs the projected columns.
inline void NumbersFill(ClientContext &context, NumbersGlobalState &gstate, idx_t start, idx_t count,
                        DataChunk &output) {
	auto types = NumbersTypes();
	vector<LogicalType> read_types;
	for (auto column : gstate.column_ids) {
		read_types.push_back(types[column]);
	}
	DataChunk read;
	read.Initialize(Allocator::DefaultAllocator(), read_types);
	for (idx_t column = 0; column < gstate.column_ids.size(); column++) {
		auto &vector = read.columns[column];
		for (idx_t row = 0; row < count; row++) {
			auto i = static_cast<int64_t>(start + row);
			switch (gstate.column_ids[column]) {
			case 0:
				FlatVector::GetData<int64_t>(vector)[row] = i;
				break;
			case 1:
				FlatVector::GetData<int64_t>(vector)[row] = 2 * i;
				break;
			case 2: {
				auto text = "v" + std::to_string(i);
				FlatVector::GetData<string_t>(vector)[row] = StringVector::AddString(vector, text.c_str(), text.size());
				break;
			}
			case 3:
				if (i % 5 == 0) {
					FlatVector::SetNull(vector, row, true);
				} else {
					FlatVector::GetData<int32_t>(vector)[row] = static_cast<int32_t>(i % 7);
				}
				break;
			case 4:
				FlatVector::GetData<int64_t>(vector)[row] = i % 1000;
				break;
			default:
				throw InternalException("test_numbers has no column %llu", gstate.column_ids[column]);
			}
		}
	}
	read.SetRowCount(count);
	if (gstate.filters && !gstate.filters->filters.empty()) {
		ExpressionExecutor executor(context);
		vector<unique_ptr<Expression>> expressions;
		for (auto &entry : gstate.filters->filters) {
			BoundReferenceExpression column(read.columns[entry.first].GetType(), entry.first);
			expressions.push_back(entry.second->ToExpression(column));
		}
		unique_ptr<Expression> predicate = std::move(expressions[0]);
		for (idx_t i = 1; i < expressions.size(); i++) {
			predicate = planner_test::And(std::move(predicate), std::move(expressions[i]));
		}
		executor.AddExpression(*predicate);
		SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
		auto passed = executor.SelectExpression(read, sel);
		if (passed != count) {
			read.Slice(sel, passed);
		}
	}
	if (gstate.projection_ids.empty()) {
		output.Reference(read);
		return;
	}
	for (idx_t i = 0; i < gstate.projection_ids.size(); i++) {
		output.columns[i].Reference(read.columns[gstate.projection_ids[i]]);
	}
	output.SetRowCount(read.RowCount());
}

inline void NumbersScan(ClientContext &context, TableFunctionInput &input, DataChunk &output) {
	auto &bind_data = input.bind_data->Cast<NumbersBindData>();
	auto &gstate = input.global_state->Cast<NumbersGlobalState>();
	auto &lstate = input.local_state->Cast<NumbersLocalState>();
	while (true) {
		auto chunk_index = gstate.next_chunk++;
		if (chunk_index >= gstate.chunk_count) {
			output.SetRowCount(0);
			return;
		}
		auto start = chunk_index * bind_data.chunk_size;
		auto count = std::min(bind_data.chunk_size, bind_data.rows - start);
		output.Reset();
		NumbersFill(context, gstate, start, count, output);
		lstate.chunk_index = chunk_index;
		gstate.chunks_done++;
		InitRecord().chunks_scanned++;
		if (output.RowCount() > 0) {
			return;
		}
	}
}

inline OperatorPartitionData NumbersPartitionData(ClientContext &context, TableFunctionGetPartitionInput &input) {
	return OperatorPartitionData(input.local_state->Cast<NumbersLocalState>().chunk_index);
}

inline double NumbersProgress(ClientContext &context, const FunctionData *bind_data,
                              const GlobalTableFunctionState *global_state) {
	auto &gstate = global_state->Cast<NumbersGlobalState>();
	if (gstate.chunk_count == 0) {
		return 100.0;
	}
	return 100.0 * static_cast<double>(std::min(gstate.chunks_done.load(), gstate.chunk_count)) /
	       static_cast<double>(gstate.chunk_count);
}

inline TableFunction NumbersFunction() {
	TableFunction function("test_numbers", {}, NumbersScan, nullptr, NumbersInitGlobal, NumbersInitLocal);
	function.get_partition_data = NumbersPartitionData;
	function.table_scan_progress = NumbersProgress;
	function.projection_pushdown = true;
	function.filter_pushdown = true;
	return function;
}

struct NumbersOptions {
	idx_t rows = 10000;
	idx_t chunk_size = DEFAULT_VECTOR_CAPACITY;
	idx_t max_threads = 8;
	//! Column ids read, in output order.
	vector<column_t> columns = {0};
	idx_t table_index = 1;
	idx_t estimated_cardinality = 0;
	bool all_columns = false;
};

//! A logical scan of test_numbers.
inline unique_ptr<LogicalGet> NumbersGet(const NumbersOptions &options = NumbersOptions(),
                                         TableFunction function = NumbersFunction()) {
	auto bind_data = make_uniq<NumbersBindData>();
	bind_data->rows = options.rows;
	bind_data->chunk_size = options.chunk_size;
	bind_data->max_threads = options.max_threads;
	bind_data->all_columns = options.all_columns;
	auto get = make_uniq<LogicalGet>(options.table_index, std::move(function), std::move(bind_data), NumbersTypes(),
	                                 NumbersNames());
	for (auto column : options.columns) {
		get->AddColumnId(column);
	}
	get->SetEstimatedCardinality(options.estimated_cardinality ? options.estimated_cardinality : options.rows);
	return get;
}

//===--------------------------------------------------------------------===//
// Running plans through a connection
//===--------------------------------------------------------------------===//
//! A planned statement and its result. The plan (with the collector the execution made) lives
//! in `prepared`.
struct PlanRun {
	shared_ptr<PreparedStatementData> prepared;
	unique_ptr<QueryResult> result;

	MaterializedQueryResult &Materialized() {
		if (result->HasError()) {
			ADD_FAILURE() << result->GetError();
		}
		EXPECT_EQ(result->type, QueryResultType::MATERIALIZED_RESULT);
		return static_cast<MaterializedQueryResult &>(*result);
	}
	//! The operator type of the collector the execution made (the last operator of the plan).
	PhysicalOperatorType CollectorType() const { return prepared->physical_plan->Operators().back().get().type; }
	const PhysicalOperator &Collector() const { return prepared->physical_plan->Operators().back().get(); }
};

//! Plans the logical plan into prepared data (columns named c0, c1, ...).
inline shared_ptr<PreparedStatementData> Prepare(ClientContext &context, unique_ptr<LogicalOperator> plan) {
	auto prepared = make_shared_ptr<PreparedStatementData>(StatementType::SELECT_STATEMENT);
	prepared->parsed_statement = make_uniq<SelectStatement>();
	PhysicalPlanGenerator generator(context);
	prepared->physical_plan = generator.Plan(std::move(plan));
	prepared->types = prepared->physical_plan->Root().types;
	for (idx_t i = 0; i < prepared->types.size(); i++) {
		prepared->names.push_back("c" + std::to_string(i));
	}
	return prepared;
}

//! Executes prepared data through the connection's query lifecycle.
inline unique_ptr<QueryResult> Execute(ClientContext &context, shared_ptr<PreparedStatementData> &prepared,
                                       bool allow_stream_result = false) {
	PendingQueryParameters parameters;
	parameters.allow_stream_result = allow_stream_result;
	return context.Execute("hand-built plan", prepared, parameters);
}

inline PlanRun RunPlan(ClientContext &context, unique_ptr<LogicalOperator> plan, bool allow_stream_result = false) {
	PlanRun run;
	run.prepared = Prepare(context, std::move(plan));
	run.result = Execute(context, run.prepared, allow_stream_result);
	return run;
}

//! Every value of one integer column of a result, in result order (NULL as INT64_MIN).
inline vector<int64_t> IntegerColumn(QueryResult &result, idx_t column = 0) {
	vector<int64_t> values;
	while (true) {
		auto chunk = result.Fetch();
		if (!chunk || chunk->RowCount() == 0) {
			break;
		}
		for (idx_t row = 0; row < chunk->RowCount(); row++) {
			auto value = chunk->GetValue(column, row);
			values.push_back(value.IsNull() ? INT64_MIN : value.GetValue<int64_t>());
		}
	}
	return values;
}

//! 0, 1, ..., count - 1.
inline vector<int64_t> Sequence(idx_t count, int64_t start = 0) {
	vector<int64_t> result;
	for (idx_t i = 0; i < count; i++) {
		result.push_back(start + static_cast<int64_t>(i));
	}
	return result;
}

//! A connection of a database whose scheduler runs `threads` threads.
struct OperatorTestDatabase {
	explicit OperatorTestDatabase(idx_t threads = 8) : database(threads), connection(*database.db) {}

	ClientContext &Context() { return *connection.context; }
	void SetPreserveInsertionOrder(bool preserve) {
		Context().config.set_variables["preserve_insertion_order"] = Value::BOOLEAN(preserve);
	}

	ParallelTestDatabase database;
	Connection connection;
};

} // namespace operator_test
} // namespace vellum
