#include "vellum/execution/base_aggregate_hashtable.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

BaseAggregateHashTable::BaseAggregateHashTable(ClientContext &context, Allocator &allocator_p,
                                               const vector<AggregateObject> &aggregates,
                                               vector<LogicalType> payload_types_p)
    : allocator(allocator_p), buffer_manager(BufferManager::GetBufferManager(context)),
      layout_ptr(make_shared_ptr<TupleDataLayout>()), payload_types(std::move(payload_types_p)) {
	filter_set.Initialize(context, aggregates, payload_types);
}

BaseAggregateHashTable::~BaseAggregateHashTable() = default;

} // namespace vellum
