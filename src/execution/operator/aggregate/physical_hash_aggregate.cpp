#include "vellum/execution/operator/aggregate/physical_hash_aggregate.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/execution/operator/aggregate/hash_aggregate_sink_state.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vellum {

//===--------------------------------------------------------------------===//
// Sink states
//===--------------------------------------------------------------------===//
HashAggregateGroupingGlobalState::HashAggregateGroupingGlobalState(const HashAggregateGroupingData &grouping_data,
                                                                   ClientContext &context)
    : table_state(grouping_data.table_data.GetGlobalSinkState(context)) {
	if (grouping_data.HasDistinct()) {
		distinct_state = make_uniq<DistinctAggregateState>(*grouping_data.distinct_data, context);
	}
}

HashAggregateGroupingLocalState::HashAggregateGroupingLocalState(const PhysicalHashAggregate &op,
                                                                 const HashAggregateGroupingData &grouping_data,
                                                                 ExecutionContext &context)
    : table_state(grouping_data.table_data.GetLocalSinkState(context)) {
	if (!grouping_data.HasDistinct()) {
		return;
	}
	auto &distinct_data = *grouping_data.distinct_data;
	auto &info = *op.distinct_collection_info;
	distinct_states.resize(op.grouped_aggregate_data.aggregates.size());
	for (auto index : info.Indices()) {
		auto table = info.table_map.at(index);
		if (distinct_data.radix_tables[table]) {
			distinct_states[table] = distinct_data.radix_tables[table]->GetLocalSinkState(context);
		}
	}
}

HashAggregateGlobalSinkState::HashAggregateGlobalSinkState(const PhysicalHashAggregate &op, ClientContext &context) {
	grouping_states.reserve(op.groupings.size());
	for (auto &grouping : op.groupings) {
		grouping_states.emplace_back(grouping, context);
	}
	payload_types = op.grouped_aggregate_data.payload_types;
}

HashAggregateLocalSinkState::HashAggregateLocalSinkState(const PhysicalHashAggregate &op, ExecutionContext &context) {
	auto &payload_types = op.grouped_aggregate_data.payload_types;
	if (!payload_types.empty()) {
		aggregate_input_chunk.InitializeEmpty(payload_types);
	}
	grouping_states.reserve(op.groupings.size());
	for (auto &grouping : op.groupings) {
		grouping_states.emplace_back(op, grouping, context);
	}
	vector<AggregateObject> aggregate_objects;
	for (auto &aggregate : op.grouped_aggregate_data.aggregates) {
		aggregate_objects.emplace_back(&aggregate->Cast<BoundAggregateExpression>());
	}
	filter_set.Initialize(context.client, aggregate_objects, payload_types);
}

//===--------------------------------------------------------------------===//
// Construction
//===--------------------------------------------------------------------===//
HashAggregateGroupingData::HashAggregateGroupingData(GroupingSet &grouping_set,
                                                     const GroupedAggregateData &grouped_aggregate_data,
                                                     optional_ptr<DistinctAggregateCollectionInfo> info,
                                                     TupleDataValidityType group_validity,
                                                     TupleDataValidityType distinct_validity)
    : table_data(grouping_set, grouped_aggregate_data, group_validity) {
	if (!info) {
		return;
	}
	const auto validity = group_validity == TupleDataValidityType::CANNOT_HAVE_NULL_VALUES &&
	                              distinct_validity == TupleDataValidityType::CANNOT_HAVE_NULL_VALUES
	                          ? TupleDataValidityType::CANNOT_HAVE_NULL_VALUES
	                          : TupleDataValidityType::CAN_HAVE_NULL_VALUES;
	distinct_data = make_uniq<DistinctAggregateData>(*info, grouping_set, &grouped_aggregate_data.groups, validity);
}

PhysicalHashAggregate::PhysicalHashAggregate(PhysicalPlan &physical_plan, ClientContext &context,
                                             vector<LogicalType> types, vector<unique_ptr<Expression>> expressions,
                                             idx_t estimated_cardinality)
    : PhysicalHashAggregate(physical_plan, context, std::move(types), std::move(expressions), {},
                            estimated_cardinality) {
}

PhysicalHashAggregate::PhysicalHashAggregate(PhysicalPlan &physical_plan, ClientContext &context,
                                             vector<LogicalType> types, vector<unique_ptr<Expression>> expressions,
                                             vector<unique_ptr<Expression>> groups, idx_t estimated_cardinality)
    : PhysicalHashAggregate(physical_plan, context, std::move(types), std::move(expressions), std::move(groups), {},
                            {}, estimated_cardinality) {
}

PhysicalHashAggregate::PhysicalHashAggregate(PhysicalPlan &physical_plan, ClientContext &context,
                                             vector<LogicalType> types, vector<unique_ptr<Expression>> expressions,
                                             vector<unique_ptr<Expression>> groups_p,
                                             vector<GroupingSet> grouping_sets_p,
                                             vector<vector<idx_t>> grouping_functions, idx_t estimated_cardinality,
                                             TupleDataValidityType group_validity,
                                             TupleDataValidityType distinct_validity)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::HASH_GROUP_BY, std::move(types), estimated_cardinality),
      grouping_sets(std::move(grouping_sets_p)) {
	if (grouping_sets.empty()) {
		GroupingSet set;
		for (idx_t i = 0; i < groups_p.size(); i++) {
			set.insert(i);
		}
		grouping_sets.push_back(std::move(set));
	}
	if (!groups_p.empty()) {
		idx_t max_index = 0;
		for (auto &group : groups_p) {
			max_index = std::max(max_index, group->Cast<BoundReferenceExpression>().index);
		}
		input_group_types.resize(max_index + 1, LogicalType::SQLNULL);
		for (auto &group : groups_p) {
			input_group_types[group->Cast<BoundReferenceExpression>().index] = group->return_type;
		}
	}
	grouped_aggregate_data.InitializeGroupby(std::move(groups_p), std::move(expressions),
	                                         std::move(grouping_functions));

	auto &aggregates = grouped_aggregate_data.aggregates;
	idx_t payload_index = 0;
	for (idx_t i = 0; i < aggregates.size(); i++) {
		auto &aggregate = aggregates[i]->Cast<BoundAggregateExpression>();
		payload_index += aggregate.children.size();
		switch (aggregate.aggregate_type) {
		case AggregateType::NON_DISTINCT:
			non_distinct_filter.push_back(i);
			break;
		case AggregateType::DISTINCT:
			break;
		default:
			throw NotImplementedException("AggregateType not implemented in PhysicalHashAggregate");
		}
	}
	// the filters follow all arguments in the payload; from here on they read it there
	for (auto &expression : aggregates) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		if (!aggregate.filter) {
			continue;
		}
		auto &filter = aggregate.filter->Cast<BoundReferenceExpression>();
		if (filter_indexes.find(aggregate.filter.get()) == filter_indexes.end()) {
			filter_indexes[aggregate.filter.get()] = filter.index;
			filter.index = payload_index;
		}
		payload_index++;
	}

	distinct_collection_info = DistinctAggregateCollectionInfo::Create(aggregates);

	// the tables refer to the grouping sets: the list must not reallocate from here on
	groupings.reserve(grouping_sets.size());
	for (auto &grouping_set : grouping_sets) {
		groupings.emplace_back(grouping_set, grouped_aggregate_data, distinct_collection_info.get(), group_validity,
		                       distinct_validity);
	}
}

bool PhysicalHashAggregate::CanSkipRegularSink() const {
	return filter_indexes.empty() && !grouped_aggregate_data.aggregates.empty() && non_distinct_filter.empty();
}

void PhysicalHashAggregate::SetMultiScan(GlobalSinkState &state) {
	auto &gstate = state.Cast<HashAggregateGlobalSinkState>();
	for (auto &grouping_state : gstate.grouping_states) {
		RadixPartitionedHashTable::SetMultiScan(*grouping_state.table_state);
	}
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSinkState> PhysicalHashAggregate::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<HashAggregateGlobalSinkState>(*this, context);
}

unique_ptr<LocalSinkState> PhysicalHashAggregate::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<HashAggregateLocalSinkState>(*this, context);
}

SinkResultType PhysicalHashAggregate::Sink(ExecutionContext &context, DataChunk &chunk,
                                           OperatorSinkInput &input) const {
	if (distinct_collection_info) {
		SinkDistinct(context, chunk, input);
	}
	if (CanSkipRegularSink()) {
		return SinkResultType::NEED_MORE_INPUT;
	}
	auto &gstate = input.global_state.Cast<HashAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<HashAggregateLocalSinkState>();
	auto &payload = lstate.aggregate_input_chunk;

	idx_t payload_index = 0;
	for (auto &aggregate_expression : grouped_aggregate_data.aggregates) {
		auto &aggregate = aggregate_expression->Cast<BoundAggregateExpression>();
		for (auto &child : aggregate.children) {
			auto &reference = child->Cast<BoundReferenceExpression>();
			payload.columns[payload_index++].Reference(chunk.columns[reference.index]);
		}
	}
	for (auto &aggregate_expression : grouped_aggregate_data.aggregates) {
		auto &aggregate = aggregate_expression->Cast<BoundAggregateExpression>();
		if (aggregate.filter) {
			auto column = filter_indexes.at(aggregate.filter.get());
			payload.columns[payload_index++].Reference(chunk.columns[column]);
		}
	}
	payload.SetRowCount(chunk.RowCount());

	for (idx_t i = 0; i < groupings.size(); i++) {
		InterruptState interrupt_state;
		OperatorSinkInput sink_input {*gstate.grouping_states[i].table_state, *lstate.grouping_states[i].table_state,
		                              interrupt_state};
		groupings[i].table_data.Sink(context, chunk, sink_input, payload, non_distinct_filter);
	}
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalHashAggregate::Combine(ExecutionContext &context,
                                                     OperatorSinkCombineInput &input) const {
	CombineDistinct(context, input);
	if (CanSkipRegularSink()) {
		return SinkCombineResultType::FINISHED;
	}
	auto &gstate = input.global_state.Cast<HashAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<HashAggregateLocalSinkState>();
	for (idx_t i = 0; i < groupings.size(); i++) {
		groupings[i].table_data.Combine(context, *gstate.grouping_states[i].table_state,
		                                *lstate.grouping_states[i].table_state);
	}
	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType PhysicalHashAggregate::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                                 OperatorSinkFinalizeInput &input) const {
	return FinalizeInternal(pipeline, event, context, input.global_state, true);
}

SinkFinalizeType PhysicalHashAggregate::FinalizeInternal(Pipeline &pipeline, Event &event, ClientContext &context,
                                                         GlobalSinkState &gstate_p, bool check_distinct) const {
	if (check_distinct && distinct_collection_info) {
		// the main tables are finalized once the distinct tables have been fed into them
		return FinalizeDistinct(pipeline, event, context, gstate_p);
	}
	auto &gstate = gstate_p.Cast<HashAggregateGlobalSinkState>();
	for (idx_t i = 0; i < groupings.size(); i++) {
		groupings[i].table_data.Finalize(context, *gstate.grouping_states[i].table_state);
	}
	return SinkFinalizeType::READY;
}

InsertionOrderPreservingMap<std::string> PhysicalHashAggregate::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	auto &groups = grouped_aggregate_data.groups;
	auto &aggregates = grouped_aggregate_data.aggregates;
	std::string groups_info;
	for (idx_t i = 0; i < groups.size(); i++) {
		if (i > 0) {
			groups_info += "\n";
		}
		groups_info += groups[i]->GetName();
	}
	result["Groups"] = groups_info;
	std::string aggregate_info;
	for (idx_t i = 0; i < aggregates.size(); i++) {
		auto &aggregate = aggregates[i]->Cast<BoundAggregateExpression>();
		if (i > 0) {
			aggregate_info += "\n";
		}
		aggregate_info += aggregates[i]->GetName();
		if (aggregate.filter) {
			aggregate_info += " Filter: " + aggregate.filter->GetName();
		}
	}
	result["Aggregates"] = aggregate_info;
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

} // namespace vellum
