#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"

namespace vellum {

class Allocator;
class BufferManager;
class ClientContext;
class LogicalType;
class TupleDataLayout;

//! What the grouped and the perfect aggregate hash tables share: where they allocate, the row
//! layout their derived class sets up, and the types of the aggregate input columns.
//! Used by one thread at a time.
class BaseAggregateHashTable {
public:
	BaseAggregateHashTable(ClientContext &context, Allocator &allocator, const vector<AggregateObject> &aggregates,
	                       vector<LogicalType> payload_types);
	virtual ~BaseAggregateHashTable();

protected:
	Allocator &allocator;
	BufferManager &buffer_manager;
	//! Empty until the derived constructor initializes it.
	shared_ptr<TupleDataLayout> layout_ptr;
	vector<LogicalType> payload_types;
	//! The FILTER evaluator of every aggregate that has one, reading the payload chunk.
	AggregateFilterDataSet filter_set;
};

} // namespace vellum
