#pragma once

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_constraint.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include "../catalog/catalog_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vellum {

//! One client of the table tests: its own context and transaction.
struct TableClient {
	explicit TableClient(TestDatabase &database, Catalog &catalog) : context(database.db), catalog(catalog) {
	}

	ClientContext context;
	Catalog &catalog;

	//! Begins and starts the transaction in the database at once (it would otherwise start at
	//! its first use), so that its snapshot is taken here.
	void Begin() {
		context.transaction.BeginTransaction();
		Transaction();
	}
	void Commit() {
		context.transaction.Commit();
	}
	void Rollback() {
		context.transaction.Rollback();
	}
	bool Active() {
		return context.transaction.HasActiveTransaction();
	}
	VellTransaction &Transaction() {
		return VellTransaction::Get(context, catalog.GetAttached());
	}
	//! Marks the database written by this transaction, as a writing statement does.
	void Write() {
		MetaTransaction::Get(context).ModifyDatabase(catalog.GetAttached());
	}
};

//! A table t(a INTEGER, b VARCHAR) in the in-memory database "memdb", and helpers that drive its
//! storage the way the INSERT, DELETE, UPDATE and scan operators do.
class DataTableTest : public ::testing::Test {
protected:
	DataTableTest() : catalog(database.GetCatalog()) {
	}

	~DataTableTest() override {
		for (auto &client : clients) {
			if (client->Active()) {
				client->Rollback();
			}
		}
	}

	//! Creates t(a INTEGER [NOT NULL], b VARCHAR) and commits it.
	void SetUp() override {
		CreateTable(false);
	}

	void CreateTable(bool a_not_null) {
		TableClient setup(database, catalog);
		setup.Begin();
		setup.Write();
		auto &schema = catalog.GetSchema(setup.context, "main").Cast<VellSchemaEntry>();
		auto info = make_uniq<CreateTableInfo>(schema, "t");
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		info->columns.AddColumn(ColumnDefinition("b", LogicalType::VARCHAR));
		if (a_not_null) {
			info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
		}
		auto binder = Binder::CreateBinder(setup.context);
		auto bound = binder->BindCreateTableInfo(std::move(info), schema);
		entry = &schema.CreateTable(catalog.GetCatalogTransaction(setup.context), *bound)->Cast<VellTableEntry>();
		setup.Commit();
	}

	TableClient &NewClient() {
		clients.push_back(make_uniq<TableClient>(database, catalog));
		return *clients.back();
	}
	DataTable &Storage() {
		return entry->GetStorage();
	}

	//! Appends rows (a, b) to the client's local storage; a NULL a is written as INT32_MIN.
	void Insert(TableClient &client, const vector<std::pair<int32_t, std::string>> &rows) {
		client.Write();
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), Storage().GetTypes());
		idx_t offset = 0;
		auto constraints = Binder::CreateBinder(client.context)->BindConstraints(*entry);
		LocalAppendState state;
		Storage().InitializeLocalAppend(state, *entry, client.context, constraints);
		while (offset < rows.size()) {
			chunk.Reset();
			idx_t count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, rows.size() - offset);
			for (idx_t i = 0; i < count; i++) {
				auto &row = rows[offset + i];
				chunk.SetValue(0, i, row.first == INT32_MIN ? Value(LogicalType::INTEGER) : Value::INTEGER(row.first));
				chunk.SetValue(1, i, Value(row.second));
			}
			chunk.SetRowCount(count);
			Storage().LocalAppend(state, client.context, chunk, false);
			offset += count;
		}
		Storage().FinalizeLocalAppend(state);
	}
	//! Inserts n rows (i, "row i") for i in [start, start + n).
	void InsertRange(TableClient &client, int32_t start, idx_t n) {
		vector<std::pair<int32_t, std::string>> rows;
		for (idx_t i = 0; i < n; i++) {
			rows.emplace_back(start + int32_t(i), "row " + std::to_string(start + int32_t(i)));
		}
		Insert(client, rows);
	}

	//! Every row the client sees, as (row id, a, b); a NULL a reads as INT32_MIN.
	struct Row {
		row_t row_id;
		int32_t a;
		std::string b;
	};
	vector<Row> Scan(TableClient &client) {
		vector<Row> result;
		vector<StorageIndex> column_ids {StorageIndex(COLUMN_IDENTIFIER_ROW_ID), StorageIndex(0), StorageIndex(1)};
		TableScanState state;
		auto &transaction = client.Transaction();
		Storage().InitializeScan(client.context, transaction, state, column_ids);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT, LogicalType::INTEGER, LogicalType::VARCHAR});
		while (true) {
			chunk.Reset();
			Storage().Scan(transaction, chunk, state);
			if (chunk.RowCount() == 0) {
				break;
			}
			AppendRows(chunk, result);
		}
		return result;
	}
	static void AppendRows(DataChunk &chunk, vector<Row> &result) {
		for (idx_t i = 0; i < chunk.RowCount(); i++) {
			auto a = chunk.GetValue(1, i);
			result.push_back(Row {chunk.GetValue(0, i).GetValue<int64_t>(), a.IsNull() ? INT32_MIN : a.GetValue<int32_t>(),
			                      chunk.GetValue(2, i).IsNull() ? "NULL" : chunk.GetValue(2, i).ToString()});
		}
	}
	vector<int32_t> ScanA(TableClient &client) {
		vector<int32_t> result;
		for (auto &row : Scan(client)) {
			result.push_back(row.a);
		}
		return result;
	}
	vector<row_t> RowIds(TableClient &client) {
		vector<row_t> result;
		for (auto &row : Scan(client)) {
			result.push_back(row.row_id);
		}
		return result;
	}

	static Vector RowIdVector(const vector<row_t> &ids) {
		Vector result(LogicalType::BIGINT, std::max<idx_t>(DEFAULT_VECTOR_CAPACITY, ids.size()));
		auto data = FlatVector::GetData<row_t>(result);
		for (idx_t i = 0; i < ids.size(); i++) {
			data[i] = ids[i];
		}
		return result;
	}
	idx_t Delete(TableClient &client, const vector<row_t> &ids) {
		client.Write();
		auto constraints = Binder::CreateBinder(client.context)->BindConstraints(*entry);
		auto state = Storage().InitializeDelete(*entry, client.context, constraints);
		auto row_ids = RowIdVector(ids);
		return Storage().Delete(*state, client.context, row_ids, ids.size());
	}
	//! Sets a of the rows to the values (INT32_MIN writes NULL).
	void Update(TableClient &client, const vector<row_t> &ids, const vector<int32_t> &values) {
		client.Write();
		auto constraints = Binder::CreateBinder(client.context)->BindConstraints(*entry);
		auto state = Storage().InitializeUpdate(*entry, client.context, constraints);
		DataChunk updates;
		updates.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER}, std::max<idx_t>(DEFAULT_VECTOR_CAPACITY, ids.size()));
		for (idx_t i = 0; i < values.size(); i++) {
			updates.SetValue(0, i, values[i] == INT32_MIN ? Value(LogicalType::INTEGER) : Value::INTEGER(values[i]));
		}
		updates.SetRowCount(values.size());
		auto row_ids = RowIdVector(ids);
		Storage().Update(*state, client.context, row_ids, {PhysicalIndex(0)}, updates);
	}

	TestDatabase database;
	Catalog &catalog;
	VellTableEntry *entry = nullptr;
	vector<unique_ptr<TableClient>> clients;
};

} // namespace vellum
