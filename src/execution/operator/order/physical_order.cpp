#include "vellum/execution/operator/order/physical_order.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/sorting/sort.hpp"
#include "vellum/execution/execution_context.hpp"

namespace vellum {

namespace {

class OrderGlobalSinkState : public GlobalSinkState {
public:
	OrderGlobalSinkState(ClientContext &context, const PhysicalOrder &op)
	    : sort(context, op.orders, op.children[0].get().types, op.projections, op.is_index_sort) {}

	Sort sort;
	unique_ptr<SortGlobalSinkState> sort_global;
};

class OrderLocalSinkState : public LocalSinkState {
public:
	//! Made by the thread's first chunk.
	unique_ptr<SortLocalSinkState> sort_local;
};

class OrderGlobalSourceState : public GlobalSourceState {
public:
	explicit OrderGlobalSourceState(OrderGlobalSinkState &sink) : sort(sink.sort) {}

	idx_t MaxThreads() override { return sort_global->MaxThreads(); }

	Sort &sort;
	unique_ptr<SortGlobalSourceState> sort_global;
};

class OrderLocalSourceState : public LocalSourceState {
public:
	unique_ptr<SortLocalSourceState> sort_local;
};

} // namespace

PhysicalOrder::PhysicalOrder(PhysicalPlan &physical_plan, vector<LogicalType> types, vector<BoundOrderByNode> orders,
                             vector<idx_t> projections, idx_t estimated_cardinality, bool is_index_sort)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::ORDER_BY, std::move(types), estimated_cardinality),
      orders(std::move(orders)), projections(std::move(projections)), is_index_sort(is_index_sort) {}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSinkState> PhysicalOrder::GetGlobalSinkState(ClientContext &context) const {
	auto state = make_uniq<OrderGlobalSinkState>(context, *this);
	state->sort_global = state->sort.GetGlobalSinkState(context);
	return std::move(state);
}

unique_ptr<LocalSinkState> PhysicalOrder::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<OrderLocalSinkState>();
}

SinkResultType PhysicalOrder::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<OrderGlobalSinkState>();
	auto &lstate = input.local_state.Cast<OrderLocalSinkState>();
	if (!lstate.sort_local) {
		lstate.sort_local = gstate.sort.GetLocalSinkState(context);
	}
	OperatorSinkInput sort_input {*gstate.sort_global, *lstate.sort_local, input.interrupt_state};
	return gstate.sort.Sink(context, chunk, sort_input);
}

SinkCombineResultType PhysicalOrder::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<OrderGlobalSinkState>();
	auto &lstate = input.local_state.Cast<OrderLocalSinkState>();
	if (!lstate.sort_local) {
		return SinkCombineResultType::FINISHED;
	}
	OperatorSinkCombineInput sort_input {*gstate.sort_global, *lstate.sort_local, input.interrupt_state};
	return gstate.sort.Combine(context, sort_input);
}

SinkFinalizeType PhysicalOrder::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                         OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<OrderGlobalSinkState>();
	OperatorSinkFinalizeInput sort_input {*gstate.sort_global, input.interrupt_state};
	return gstate.sort.Finalize(context, sort_input);
}

ProgressData PhysicalOrder::GetSinkProgress(ClientContext &context, GlobalSinkState &gstate_p,
                                            const ProgressData source_progress) const {
	auto &gstate = gstate_p.Cast<OrderGlobalSinkState>();
	return gstate.sort.GetSinkProgress(context, *gstate.sort_global, source_progress);
}

bool PhysicalOrder::IsSink() const {
	return true;
}

bool PhysicalOrder::ParallelSink() const {
	return true;
}

bool PhysicalOrder::SinkOrderDependent() const {
	return false;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSourceState> PhysicalOrder::GetGlobalSourceState(ClientContext &context) const {
	auto &sink = sink_state->Cast<OrderGlobalSinkState>();
	auto state = make_uniq<OrderGlobalSourceState>(sink);
	state->sort_global = sink.sort.GetGlobalSourceState(context, *sink.sort_global);
	return std::move(state);
}

unique_ptr<LocalSourceState> PhysicalOrder::GetLocalSourceState(ExecutionContext &context,
                                                                GlobalSourceState &gstate_p) const {
	auto &gstate = gstate_p.Cast<OrderGlobalSourceState>();
	auto state = make_uniq<OrderLocalSourceState>();
	state->sort_local = gstate.sort.GetLocalSourceState(context, *gstate.sort_global);
	return std::move(state);
}

SourceResultType PhysicalOrder::GetData(ExecutionContext &context, DataChunk &chunk,
                                        OperatorSourceInput &input) const {
	auto &gstate = input.global_state.Cast<OrderGlobalSourceState>();
	auto &lstate = input.local_state.Cast<OrderLocalSourceState>();
	OperatorSourceInput sort_input {*gstate.sort_global, *lstate.sort_local, input.interrupt_state};
	return gstate.sort.GetData(context, chunk, sort_input);
}

OperatorPartitionData PhysicalOrder::GetPartitionData(ExecutionContext &context, DataChunk &chunk,
                                                      GlobalSourceState &gstate_p, LocalSourceState &lstate_p,
                                                      const OperatorPartitionInfo &partition_info) const {
	if (partition_info.RequiresPartitionColumns()) {
		throw InternalException("PhysicalOrder::GetPartitionData: partition columns not supported");
	}
	auto &gstate = gstate_p.Cast<OrderGlobalSourceState>();
	auto &lstate = lstate_p.Cast<OrderLocalSourceState>();
	return gstate.sort.GetPartitionData(context, chunk, *gstate.sort_global, *lstate.sort_local, partition_info);
}

ProgressData PhysicalOrder::GetProgress(ClientContext &context, GlobalSourceState &gstate_p) const {
	auto &gstate = gstate_p.Cast<OrderGlobalSourceState>();
	return gstate.sort.GetProgress(context, *gstate.sort_global);
}

bool PhysicalOrder::IsSource() const {
	return true;
}

bool PhysicalOrder::ParallelSource() const {
	return true;
}

bool PhysicalOrder::SupportsPartitioning(const OperatorPartitionInfo &partition_info) const {
	return !partition_info.RequiresPartitionColumns();
}

OrderPreservationType PhysicalOrder::SourceOrder() const {
	return OrderPreservationType::FIXED_ORDER;
}

InsertionOrderPreservingMap<std::string> PhysicalOrder::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string order_text;
	for (idx_t i = 0; i < orders.size(); i++) {
		if (i > 0) {
			order_text += "\n";
		}
		auto &order = orders[i];
		order_text += order.expression->ToString() + " ";
		order_text += order.type == OrderType::DESCENDING ? "DESC" : "ASC";
	}
	result["__order_by__"] = order_text;
	return result;
}

} // namespace vellum
