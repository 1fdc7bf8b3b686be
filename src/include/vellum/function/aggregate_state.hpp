#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>

namespace vellum {

class ArenaAllocator;
class BaseStatistics;
class Vector;
struct FunctionData;
struct NodeStatistics;

// The records that the aggregate state drivers hand to an aggregate's operation struct, and
// the inputs of the statistics and window callbacks. All of them are short-lived views made
// on the stack of the thread that runs one callback; they own nothing.

//! What kind of memory a state is. The drivers treat both alike; the value documents whether
//! Initialize constructs members in place (OWNING_STATE) or only writes plain fields.
enum class AggregateDestructorType : uint8_t { PLAIN_STATE = 0, OWNING_STATE = 1 };

//! Whether a combine may take over what its source state holds instead of copying it.
enum class AggregateCombineType : uint8_t { PRESERVE_INPUT = 1, ALLOW_DESTRUCTIVE = 2 };

//! What every state callback receives besides vectors: the call's bind data, and the arena
//! of whoever owns the states, from which a state takes memory that lives as long as it.
struct AggregateInputData {
	AggregateInputData(optional_ptr<FunctionData> bind_data, ArenaAllocator &allocator,
	                   AggregateCombineType combine_type = AggregateCombineType::PRESERVE_INPUT)
	    : bind_data(bind_data), allocator(allocator), combine_type(combine_type) {}

	optional_ptr<FunctionData> bind_data;
	ArenaAllocator &allocator;
	AggregateCombineType combine_type;
};

//! One input value as an operation sees it: the validity of the data being read and the
//! physical row of the value in that data (not the loop position). Operations that see
//! NULLs (IgnoreNull() false) test `input_validity` at `input_row`.
struct AggregateUnaryInput {
	AggregateUnaryInput(AggregateInputData &input_data, const ValidityMask &input_validity)
	    : input_data(input_data), input_validity(input_validity), input_row(0) {}

	AggregateInputData &input_data;
	const ValidityMask &input_validity;
	idx_t input_row;

	inline bool RowIsValid() const { return input_validity.RowIsValid(input_row); }
};

//! One pair of input values as a two-argument operation sees it: the validity of each input
//! and the physical row of each value in its data. The driver sets the rows before each call.
struct AggregatePairInput {
	AggregatePairInput(AggregateInputData &input_data, const ValidityMask &first_validity,
	                   const ValidityMask &second_validity)
	    : input_data(input_data), first_validity(first_validity), second_validity(second_validity), first_row(0),
	      second_row(0) {}

	AggregateInputData &input_data;
	const ValidityMask &first_validity;
	const ValidityMask &second_validity;
	idx_t first_row;
	idx_t second_row;
};

//! The result row a finalize writes.
struct AggregateFinalizeData {
	AggregateFinalizeData(Vector &result, AggregateInputData &input_data)
	    : result(result), input_data(input_data), result_row(0) {}

	Vector &result;
	AggregateInputData &input_data;
	idx_t result_row;

	//! Makes the current result row NULL: row `result_row` of a flat result, the whole of a
	//! constant one. Throws InternalException "Invalid result vector type for aggregate" for
	//! any other result layout.
	void ReturnNull();
};

//! What a statistics callback of an aggregate receives.
struct AggregateStatisticsInput {
	AggregateStatisticsInput(optional_ptr<FunctionData> bind_data, vector<BaseStatistics> &child_stats,
	                         optional_ptr<NodeStatistics> node_stats = nullptr)
	    : bind_data(bind_data), child_stats(child_stats), node_stats(node_stats) {}

	optional_ptr<FunctionData> bind_data;
	//! One entry per argument, in argument order.
	vector<BaseStatistics> &child_stats;
	//! The cardinality statistics of the aggregated input, when the planner knows them.
	optional_ptr<NodeStatistics> node_stats;
};

//! A range of rows of a window partition: [begin, end).
struct FrameBounds {
	FrameBounds() : begin(0), end(0) {}
	FrameBounds(idx_t begin, idx_t end) : begin(begin), end(end) {}

	idx_t begin;
	idx_t end;
};

//! The rows of a window partition as an aggregate's own window callback sees them. So far
//! the filter of the aggregate's FILTER clause; the window evaluation adds the partition's
//! input columns when it is built.
struct WindowPartitionInput {
	explicit WindowPartitionInput(const ValidityMask &filter_mask) : filter_mask(filter_mask) {}

	//! Set for the partition rows that pass the FILTER clause; without a buffer all pass.
	const ValidityMask &filter_mask;
};

} // namespace vellum
