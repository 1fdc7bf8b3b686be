#pragma once

#include "storage_test_helpers.hpp"
#include "table/table_test_helpers.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <algorithm>
#include <utility>

// A small catalog and a table of generated rows, for tests that checkpoint a database file and
// read it back.

namespace vellum {

inline CatalogTransaction SystemTransaction(AttachedDatabase &attached) {
	return CatalogTransaction::GetSystemTransaction(attached.GetDatabase());
}

//! A schema "analytics" with a sequence, a type alias and a table of two columns in "main".
inline void CreateEntries(AttachedDatabase &attached) {
	auto transaction = SystemTransaction(attached);
	auto &catalog = attached.GetCatalog();
	CreateSchemaInfo schema;
	schema.schema = "analytics";
	catalog.CreateSchema(transaction, schema);

	CreateSequenceInfo sequence;
	sequence.schema = "analytics";
	sequence.name = "ids";
	sequence.start_value = 5;
	sequence.increment = 3;
	sequence.min_value = 1;
	sequence.max_value = 1000;
	catalog.CreateSequence(transaction, sequence);

	CreateTypeInfo type("price", LogicalType::DECIMAL(10, 2));
	catalog.CreateType(transaction, type);

	auto &main = catalog.GetSchema(transaction, "main");
	auto table = make_uniq<CreateTableInfo>(main, "events");
	table->columns.AddColumn(ColumnDefinition("id", LogicalType::BIGINT));
	table->columns.AddColumn(ColumnDefinition("name", LogicalType::VARCHAR));
	auto bound = Binder::BindCreateTableCheckpoint(std::move(table), main);
	catalog.CreateTable(transaction, *bound);
}

inline optional_ptr<CatalogEntry> Lookup(AttachedDatabase &attached, const std::string &schema, CatalogType type,
                                  const std::string &name) {
	auto transaction = SystemTransaction(attached);
	auto schema_entry = attached.GetCatalog().GetSchema(transaction, schema, OnEntryNotFound::RETURN_NULL);
	if (!schema_entry) {
		return nullptr;
	}
	return schema_entry->GetEntry(transaction, type, name);
}

inline DataTable &EventsTable(AttachedDatabase &attached) {
	auto entry = Lookup(attached, "main", CatalogType::TABLE_ENTRY, "events");
	if (!entry) {
		throw InternalException("the test table is missing");
	}
	return entry->Cast<TableCatalogEntry>().GetStorage();
}

inline Value EventCell(idx_t column, idx_t row) {
	if (column == 0) {
		return row % 13 == 5 ? Value(LogicalType::BIGINT) : Value::BIGINT(int64_t(row) * 3);
	}
	// every 1000th name is long enough to need an overflow block
	return Value(row % 1000 == 7 ? std::string(5000, char('a' + row % 26)) : "event " + std::to_string(row));
}

//! Appends and commits `count` rows of EventCell values after the table's existing rows.
inline void AppendEvents(DataTable &table, idx_t count) {
	auto &collection = table.GetRowGroups();
	auto start = collection.GetTotalRows();
	auto types = table.GetTypes();
	TableAppendState state;
	collection.InitializeAppend(state);
	for (idx_t offset = 0; offset < count; offset += DEFAULT_VECTOR_CAPACITY) {
		auto chunk_count = std::min<idx_t>(count - offset, DEFAULT_VECTOR_CAPACITY);
		DataChunk chunk;
		table_test::FillChunk(chunk, types, chunk_count,
		                      [&](idx_t column, idx_t row) { return EventCell(column, start + offset + row); });
		collection.Append(chunk, state);
	}
	collection.FinalizeAppend(TransactionData(0, 0), state);
	collection.CommitAppend(1, start, count);
}

//! Creates the database file with CreateEntries and `count` rows of events, checkpoints it and
//! closes it again.
inline void WriteEventsFile(const std::string &path, idx_t count, AttachOptions options = WithOptions({})) {
	auto db_instance = OpenTestInstance();
	auto attached = AttachFile(*db_instance, path, std::move(options));
	CreateEntries(*attached);
	AppendEvents(EventsTable(*attached), count);
	ForceCheckpoint(*attached);
}

//! Every row of the table as its two values, in order.
inline vector<std::pair<Value, Value>> ScanEvents(DataTable &table) {
	auto &collection = table.GetRowGroups();
	TableScanState scan;
	scan.Initialize({StorageIndex(0), StorageIndex(1)});
	collection.InitializeScan(scan.stored_state, scan.GetColumnIds(), nullptr);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), table.GetTypes());
	vector<std::pair<Value, Value>> rows;
	while (true) {
		chunk.Reset();
		if (!scan.stored_state.Scan(TransactionData(TRANSACTION_ID_START + 10, 5), chunk)) {
			break;
		}
		for (idx_t r = 0; r < chunk.RowCount(); r++) {
			rows.emplace_back(chunk.columns[0].GetValue(r), chunk.columns[1].GetValue(r));
		}
	}
	return rows;
}

inline void ExpectEvents(DataTable &table, idx_t count) {
	auto rows = ScanEvents(table);
	ASSERT_EQ(rows.size(), count);
	for (idx_t row = 0; row < count; row++) {
		ASSERT_TRUE(Value::NotDistinctFrom(rows[row].first, EventCell(0, row))) << "row " << row;
		ASSERT_EQ(rows[row].second, EventCell(1, row)) << "row " << row;
	}
}

} // namespace vellum
