#include "vellum/execution/operator/aggregate/aggregate_object.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"

namespace vellum {

namespace {

//! Rows of aggregate states are walked by adding the state size, so every state starts on
//! an 8-byte boundary.
idx_t AlignedStateSize(const AggregateFunction &function) {
	return (function.state_size(function) + 7) & ~idx_t(7);
}

} // namespace

AggregateObject::AggregateObject(AggregateFunction function_p, FunctionData *bind_data, idx_t child_count_p,
                                 idx_t payload_size_p, AggregateType aggr_type_p, PhysicalType return_type_p,
                                 Expression *filter_p)
    : function(std::move(function_p)), child_count(child_count_p), payload_size(payload_size_p),
      aggr_type(aggr_type_p), return_type(return_type_p), filter(filter_p) {
	if (bind_data) {
		bind_data_wrapper = make_shared_ptr<FunctionDataWrapper>(bind_data->Copy());
	}
}

AggregateObject::AggregateObject(BoundAggregateExpression *aggr)
    : AggregateObject(aggr->function, aggr->bind_data.get(), aggr->children.size(), AlignedStateSize(aggr->function),
                      aggr->aggregate_type, aggr->return_type.InternalType(), aggr->filter.get()) {}

AggregateObject::AggregateObject(const BoundWindowExpression &window)
    : AggregateObject(*window.aggregate, window.bind_info.get(), window.children.size(),
                      AlignedStateSize(*window.aggregate),
                      window.distinct ? AggregateType::DISTINCT : AggregateType::NON_DISTINCT,
                      window.return_type.InternalType(), window.filter_expr.get()) {}

FunctionData *AggregateObject::GetFunctionData() const {
	return bind_data_wrapper ? bind_data_wrapper->function_data.get() : nullptr;
}

vector<AggregateObject> AggregateObject::CreateAggregateObjects(const vector<BoundAggregateExpression *> &bindings) {
	vector<AggregateObject> result;
	result.reserve(bindings.size());
	for (auto &binding : bindings) {
		result.emplace_back(binding);
	}
	return result;
}

AggregateFilterData::AggregateFilterData(ClientContext &context, Expression &filter_expr,
                                         const vector<LogicalType> &payload_types)
    : filter_executor(context, &filter_expr), true_sel(DEFAULT_VECTOR_CAPACITY) {
	if (!payload_types.empty()) {
		filtered_payload.Initialize(Allocator::Get(context), payload_types);
	}
}

idx_t AggregateFilterData::ApplyFilter(DataChunk &payload) {
	filtered_payload.Reset();
	auto count = filter_executor.SelectExpression(payload, true_sel);
	filtered_payload.Slice(payload, true_sel, count);
	return count;
}

AggregateFilterDataSet::AggregateFilterDataSet() {
}

void AggregateFilterDataSet::Initialize(ClientContext &context, const vector<AggregateObject> &aggregates,
                                        const vector<LogicalType> &payload_types) {
	bool has_filters = false;
	for (auto &aggregate : aggregates) {
		if (aggregate.filter) {
			has_filters = true;
			break;
		}
	}
	if (!has_filters) {
		return;
	}
	filter_data.resize(aggregates.size());
	for (idx_t aggr_idx = 0; aggr_idx < aggregates.size(); aggr_idx++) {
		auto &aggregate = aggregates[aggr_idx];
		if (aggregate.filter) {
			filter_data[aggr_idx] = make_uniq<AggregateFilterData>(context, *aggregate.filter, payload_types);
		}
	}
}

AggregateFilterData &AggregateFilterDataSet::GetFilterData(idx_t aggr_idx) {
	return *filter_data[aggr_idx];
}

} // namespace vellum
