#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ArenaAllocator;
class DataChunk;
class TupleDataLayout;
class Vector;
struct AggregateObject;
struct AggregateFilterData;
struct SelectionVector;

//! What the aggregate callbacks of one table need besides the rows: the arena the states
//! take memory from, and an address scratch vector made on first use. Belongs to one thread.
struct RowOperationsState {
	explicit RowOperationsState(ArenaAllocator &allocator);
	~RowOperationsState();

	ArenaAllocator &allocator;
	unique_ptr<Vector> addresses;
};

//! The aggregate-state operations over rows of a TupleDataLayout: addresses are row starts
//! unless said otherwise, and the aggregate offset and state sizes are added here.
struct RowOperations {
	//! Runs every aggregate's initialize on the selected rows.
	static void InitializeStates(const TupleDataLayout &layout, Vector &addresses, const SelectionVector &selection,
	                             idx_t count);
	//! Runs the aggregate's update on count rows. Addresses point at this aggregate's state;
	//! the inputs start at payload column payload_column.
	static void UpdateStates(RowOperationsState &state, AggregateObject &aggregate, Vector &addresses,
	                         DataChunk &payload, idx_t payload_column, idx_t count);
	//! The same, keeping only the rows that pass the aggregate's FILTER; a filter that no row
	//! passes calls no update.
	static void UpdateFilteredStates(RowOperationsState &state, AggregateFilterData &filter_data,
	                                 AggregateObject &aggregate, Vector &addresses, DataChunk &payload,
	                                 idx_t payload_column);
	//! Combines the states of every source row into its target row; both vectors are left
	//! unchanged.
	static void CombineStates(RowOperationsState &state, const TupleDataLayout &layout, Vector &sources,
	                          Vector &targets, idx_t count);
	//! Writes each aggregate's final value of the rows into result columns first_column on.
	static void FinalizeStates(RowOperationsState &state, const TupleDataLayout &layout, Vector &addresses,
	                           DataChunk &result, idx_t first_column);
	//! Runs the destructor of every aggregate that has one; advances the addresses past the
	//! states.
	static void DestroyStates(RowOperationsState &state, const TupleDataLayout &layout, Vector &addresses,
	                          idx_t count);
};

} // namespace vellum
