#include "vellum/execution/operator/persistent/physical_insert.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/execution/operator/persistent/insert_states.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"

namespace vellum {

PhysicalInsert::PhysicalInsert(PhysicalPlan &physical_plan, vector<LogicalType> types, TableCatalogEntry &table,
                               vector<unique_ptr<BoundConstraint>> bound_constraints_p,
                               vector<unique_ptr<Expression>> set_expressions_p, vector<PhysicalIndex> set_columns_p,
                               vector<LogicalType> set_types_p, idx_t estimated_cardinality, bool return_chunk_p,
                               bool parallel_p, OnConflictAction action_type_p,
                               unique_ptr<Expression> on_conflict_condition_p,
                               unique_ptr<Expression> do_update_condition_p,
                               std::unordered_set<column_t> on_conflict_filter_p, vector<column_t> columns_to_fetch_p,
                               bool update_is_del_and_insert_p)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::INSERT, std::move(types), estimated_cardinality),
      insert_table(&table), insert_types(table.GetTypes()), bound_constraints(std::move(bound_constraints_p)),
      return_chunk(return_chunk_p), parallel(parallel_p), action_type(action_type_p),
      set_expressions(std::move(set_expressions_p)), set_columns(std::move(set_columns_p)),
      set_types(std::move(set_types_p)), on_conflict_condition(std::move(on_conflict_condition_p)),
      do_update_condition(std::move(do_update_condition_p)), on_conflict_filter(std::move(on_conflict_filter_p)),
      update_is_del_and_insert(update_is_del_and_insert_p) {
	if (action_type == OnConflictAction::THROW) {
		return;
	}
	// the existing row's columns that the conditions and SET expressions read
	types_to_fetch = vector<LogicalType>(columns_to_fetch_p.size(), LogicalType::SQLNULL);
	for (idx_t i = 0; i < columns_to_fetch_p.size(); i++) {
		auto &id = columns_to_fetch_p[i];
		types_to_fetch[i] = insert_types[id];
		columns_to_fetch.emplace_back(id);
	}
}

PhysicalInsert::PhysicalInsert(PhysicalPlan &physical_plan, LogicalOperator &op, SchemaCatalogEntry &schema,
                               unique_ptr<BoundCreateTableInfo> info_p, idx_t estimated_cardinality, bool parallel_p)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::CREATE_TABLE_AS, op.types, estimated_cardinality),
      return_chunk(false), create_schema(&schema), create_info(std::move(info_p)), parallel(parallel_p),
      action_type(OnConflictAction::THROW), update_is_del_and_insert(false) {
	if (!create_info) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	GetInsertInfo(*create_info, insert_types);
}

PhysicalInsert::~PhysicalInsert() = default;

void PhysicalInsert::GetInsertInfo(const BoundCreateTableInfo &info, vector<LogicalType> &insert_types) {
	auto &create_info = info.base->Cast<CreateTableInfo>();
	for (auto &col : create_info.columns.Physical()) {
		insert_types.push_back(col.GetType());
	}
}

//===--------------------------------------------------------------------===//
// States
//===--------------------------------------------------------------------===//
InsertGlobalState::InsertGlobalState(ClientContext &context, const vector<LogicalType> &return_types,
                                     VellTableEntry &table_p)
    : table(table_p), return_collection(context, return_types) {}

InsertGlobalState::~InsertGlobalState() = default;

InsertLocalState::InsertLocalState(ClientContext &context, const vector<LogicalType> &types,
                                   const vector<unique_ptr<BoundConstraint>> &bound_constraints_p)
    : bound_constraints(bound_constraints_p) {
	auto &allocator = Allocator::Get(context);
	update_chunk.Initialize(allocator, types);
	append_chunk.Initialize(allocator, types);
}

InsertLocalState::~InsertLocalState() = default;

ConstraintState &InsertLocalState::GetConstraintState(DataTable &table, TableCatalogEntry &table_entry) {
	if (!constraint_state) {
		constraint_state = table.InitializeConstraintState(table_entry, bound_constraints);
	}
	return *constraint_state;
}

TableDeleteState &InsertLocalState::GetDeleteState(DataTable &table, TableCatalogEntry &table_entry,
                                                   ClientContext &context) {
	if (!conflict_delete_state) {
		conflict_delete_state = table.InitializeDelete(table_entry, context, bound_constraints);
	}
	return *conflict_delete_state;
}

unique_ptr<GlobalSinkState> PhysicalInsert::GetGlobalSinkState(ClientContext &context) const {
	optional_ptr<TableCatalogEntry> table;
	if (create_info) {
		// CREATE TABLE AS: the table exists from here on, inside the running
		// transaction
		auto &catalog = create_schema->ParentCatalog();
		auto entry = catalog.CreateTable(catalog.GetCatalogTransaction(context), *create_schema.get(), *create_info);
		if (!entry) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		table = &entry->Cast<TableCatalogEntry>();
	} else {
		table = insert_table.get();
	}
	auto result = make_uniq<InsertGlobalState>(context, types, table->Cast<VellTableEntry>());
	// Least form: the storage has no index that is bound later, so nothing is
	// bound here before the first row arrives
	return std::move(result);
}

unique_ptr<LocalSinkState> PhysicalInsert::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<InsertLocalState>(context.client, insert_types, bound_constraints);
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
SinkResultType PhysicalInsert::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<InsertGlobalState>();
	auto &lstate = input.local_state.Cast<InsertLocalState>();
	auto &table = gstate.table;
	auto &storage = table.GetStorage();
	chunk.Flatten();

	if (!parallel) {
		auto updated_tuples = OnConflictHandling(table, context, gstate, lstate, chunk);
		gstate.insert_count += chunk.RowCount() + updated_tuples;
		if (return_chunk) {
			gstate.return_collection.Append(chunk);
		}
		storage.LocalAppend(table, context.client, chunk, bound_constraints);
		return SinkResultType::NEED_MORE_INPUT;
	}

	// Least form of the parallel path: the storage has no per-thread optimistic
	// collections yet, so each thread appends its chunks to the transaction-local
	// storage in turn. The work below this operator still runs in parallel.
	std::lock_guard<std::mutex> guard(gstate.append_lock);
	OnConflictHandling(table, context, gstate, lstate, chunk);
	storage.LocalAppend(table, context.client, chunk, bound_constraints);
	gstate.insert_count += chunk.RowCount();
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalInsert::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	context.thread.profiler.Flush(*this);
	QueryProfiler::Get(context.client).Flush(context.thread.profiler);

	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType PhysicalInsert::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                          OperatorSinkFinalizeInput &input) const {
	return SinkFinalizeType::READY;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSourceState> PhysicalInsert::GetGlobalSourceState(ClientContext &context) const {
	auto result = make_uniq<InsertSourceState>();
	if (return_chunk) {
		auto &gstate = sink_state->Cast<InsertGlobalState>();
		gstate.return_collection.InitializeScan(result->return_scan, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	}
	return std::move(result);
}

SourceResultType PhysicalInsert::GetData(ExecutionContext &context, DataChunk &chunk,
                                         OperatorSourceInput &input) const {
	auto &state = input.global_state.Cast<InsertSourceState>();
	auto &gstate = sink_state->Cast<InsertGlobalState>();
	if (!return_chunk) {
		chunk.SetRowCount(1);
		chunk.SetValue(0, 0, Value::BIGINT(static_cast<int64_t>(gstate.insert_count)));
		return SourceResultType::FINISHED;
	}
	gstate.return_collection.Scan(state.return_scan, chunk);
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

} // namespace vellum
