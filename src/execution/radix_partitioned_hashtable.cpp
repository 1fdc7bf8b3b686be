#include "vellum/common/helper.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! A grouping set without groups aggregates all rows under this one constant group.
constexpr int8_t CONSTANT_GROUP_VALUE = 42;

} // namespace

AggregatePartition::AggregatePartition(unique_ptr<TupleDataCollection> data_p)
    : state(AggregatePartitionState::FINALIZE_PENDING), data(std::move(data_p)), progress(0) {}

AggregatePartition::~AggregatePartition() = default;

RadixPartitionedHashTable::RadixPartitionedHashTable(const std::set<idx_t> &grouping_set_p,
                                                     const GroupedAggregateData &aggregate_data_p,
                                                     TupleDataValidityType validity_type_p)
    : grouping_set(grouping_set_p), aggregate_data(aggregate_data_p), validity_type(validity_type_p) {
	for (idx_t i = 0; i < aggregate_data.GroupCount(); i++) {
		if (grouping_set.find(i) == grouping_set.end()) {
			missing_groups.push_back(i);
		}
	}
	if (grouping_set.empty()) {
		group_types.emplace_back(LogicalType::TINYINT);
	}
	for (auto &entry : grouping_set) {
		group_types.push_back(aggregate_data.group_types[entry]);
	}
	SetGroupingValues();

	auto layout_types = group_types;
	layout_types.emplace_back(LogicalType::UBIGINT);
	layout = make_shared_ptr<TupleDataLayout>();
	layout->Initialize(std::move(layout_types), AggregateObject::CreateAggregateObjects(aggregate_data.bindings),
	                   validity_type, TupleDataNestednessType::TOP_LEVEL_LAYOUT);
}

RadixPartitionedHashTable::~RadixPartitionedHashTable() = default;

void RadixPartitionedHashTable::SetGroupingValues() {
	for (auto &grouping : aggregate_data.GetGroupingFunctions()) {
		int64_t grouping_value = 0;
		for (idx_t i = 0; i < grouping.size(); i++) {
			if (grouping_set.find(grouping[i]) == grouping_set.end()) {
				// the first listed group gives the most significant bit
				grouping_value += int64_t(1) << (grouping.size() - (i + 1));
			}
		}
		grouping_constants.push_back(Value::BIGINT(grouping_value));
	}
}

unique_ptr<GroupedAggregateHashTable> RadixPartitionedHashTable::CreateHT(ClientContext &context, idx_t capacity,
                                                                          idx_t radix_bits) const {
	auto &allocator = BufferAllocator::Get(context);
	return make_uniq<GroupedAggregateHashTable>(context, allocator, group_types, aggregate_data.payload_types,
	                                            aggregate_data.bindings, capacity, radix_bits, validity_type);
}

void RadixPartitionedHashTable::PopulateGroupChunk(DataChunk &group_chunk, DataChunk &input_chunk) const {
	idx_t chunk_index = 0;
	for (auto &group_index : grouping_set) {
		auto &group = aggregate_data.groups[group_index];
		if (group->GetExpressionClass() != ExpressionClass::BOUND_REF) {
			throw InternalException("Failed to cast expression to type - expression type mismatch");
		}
		auto &reference = group->Cast<BoundReferenceExpression>();
		group_chunk.columns[chunk_index++].Reference(input_chunk.columns[reference.index]);
	}
	group_chunk.SetRowCount(input_chunk.RowCount());
}

// ---------------------------------------------------------------------- radix bits

RadixHTConfig::RadixHTConfig(RadixHTGlobalSinkState &sink_p)
    : sink(sink_p), thread_count(sink_p.thread_count), row_width(sink_p.owner.GetLayout().GetRowWidth()),
      sink_capacity(SinkCapacity(thread_count)), sink_radix_bits(InitialSinkRadixBits(thread_count)),
      maximum_sink_radix_bits(MaximumSinkRadixBits(thread_count, row_width)) {}

idx_t RadixHTConfig::InitialSinkRadixBits(idx_t thread_count) {
	constexpr idx_t INITIAL_SINK_RADIX_BITS_CAP = 4;
	const auto power = NextPowerOfTwo(std::max<idx_t>(thread_count, 1));
	const idx_t log2 = 63 - idx_t(__builtin_clzll(power));
	return std::min(log2, INITIAL_SINK_RADIX_BITS_CAP);
}

idx_t RadixHTConfig::MaximumSinkRadixBits(idx_t thread_count, idx_t row_width) {
	if (thread_count <= 2) {
		return InitialSinkRadixBits(thread_count);
	}
	// wide rows fill blocks sooner: fewer partitions keep each partition's blocks full
	if (row_width >= 64) {
		return 6;
	}
	if (row_width < 32) {
		return 8;
	}
	return 7;
}

idx_t RadixHTConfig::SinkCapacity(idx_t thread_count) {
	return thread_count < 3 ? 262144 : 32768;
}

void RadixHTConfig::SetRadixBits(idx_t radix_bits) {
	SetRadixBitsInternal(std::min(radix_bits, maximum_sink_radix_bits), false);
}

bool RadixHTConfig::SetRadixBitsToExternal() {
	SetRadixBitsInternal(GetExternalRadixBits(), true);
	return sink.external;
}

void RadixHTConfig::SetRadixBitsInternal(idx_t radix_bits, bool external) {
	if (sink_radix_bits > radix_bits || sink.combine_started) {
		return;
	}
	std::lock_guard<std::mutex> guard(sink.lock);
	if (sink_radix_bits > radix_bits || sink.combine_started) {
		return;
	}
	if (external) {
		// every partition may now need its own blocks
		const auto growth = (idx_t(1) << radix_bits) >> sink_radix_bits.load();
		sink.minimum_reservation = sink.minimum_reservation * growth;
		sink.external = true;
	}
	sink_radix_bits = radix_bits;
}

} // namespace vellum
