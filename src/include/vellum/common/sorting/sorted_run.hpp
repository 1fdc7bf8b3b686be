#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ClientContext;
class DataChunk;

//! One thread's rows: sort-key records in a key collection and, when the sort carries other
//! columns, payload rows in a payload collection whose addresses the records hold. Both stay
//! pinned, so record addresses never move. Finalize lays the records out contiguously and sorts
//! them; after that the run is read only and may be merged by any thread.
class SortedRun {
public:
	SortedRun(ClientContext &context, shared_ptr<TupleDataLayout> key_layout,
	          shared_ptr<TupleDataLayout> payload_layout);
	~SortedRun();
	SortedRun(const SortedRun &) = delete;
	SortedRun &operator=(const SortedRun &) = delete;

	//! Appends one chunk of keys (one BIGINT or BLOB column) and its payload (same row count;
	//! ignored when the payload layout has no columns).
	void Sink(DataChunk &key, DataChunk &payload);
	//! Copies the records into one array and sorts it. Idempotent.
	void Finalize();

	idx_t Count() const { return count; }
	//! Bytes held by key records and payload rows.
	idx_t SizeInBytes() const;
	bool HasPayload() const { return payload_data != nullptr; }
	const TupleDataLayout &KeyLayout() const { return *key_layout; }
	//! The sorted records; Finalize first.
	const_data_ptr_t Records() const { return records.data(); }
	data_ptr_t Records() { return records.data(); }
	const TupleDataCollection &PayloadData() const { return *payload_data; }

private:
	shared_ptr<TupleDataLayout> key_layout;
	unique_ptr<TupleDataCollection> key_data;
	unique_ptr<TupleDataCollection> payload_data;
	TupleDataAppendState key_append_state;
	TupleDataAppendState payload_append_state;
	//! The records in one array, row width apart.
	vector<data_t> records;
	idx_t count = 0;
	bool finalized = false;
};

} // namespace vellum
