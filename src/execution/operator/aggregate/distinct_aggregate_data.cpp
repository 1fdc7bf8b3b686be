#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

namespace vellum {

//===--------------------------------------------------------------------===//
// DistinctAggregateCollectionInfo
//===--------------------------------------------------------------------===//
DistinctAggregateCollectionInfo::DistinctAggregateCollectionInfo(const vector<unique_ptr<Expression>> &aggregates_p,
                                                                 vector<idx_t> indices_p)
    : indices(std::move(indices_p)), aggregates(aggregates_p) {
	table_count = CreateTableIndexMap();
}

unique_ptr<DistinctAggregateCollectionInfo>
DistinctAggregateCollectionInfo::Create(vector<unique_ptr<Expression>> &aggregates) {
	vector<idx_t> indices;
	for (idx_t i = 0; i < aggregates.size(); i++) {
		if (aggregates[i]->Cast<BoundAggregateExpression>().IsDistinct()) {
			indices.push_back(i);
		}
	}
	if (indices.empty()) {
		return nullptr;
	}
	return make_uniq<DistinctAggregateCollectionInfo>(aggregates, std::move(indices));
}

idx_t DistinctAggregateCollectionInfo::CreateTableIndexMap() {
	vector<const BoundAggregateExpression *> table_inputs;
	for (auto index : indices) {
		auto &aggregate = aggregates[index]->Cast<BoundAggregateExpression>();
		FindMatchingAggregate matches(aggregate);
		idx_t table = table_inputs.size();
		for (idx_t k = 0; k < table_inputs.size(); k++) {
			if (matches(*table_inputs[k])) {
				table = k;
				break;
			}
		}
		if (table == table_inputs.size()) {
			table_inputs.push_back(&aggregate);
		}
		table_map[index] = table;
	}
	return table_inputs.size();
}

bool FindMatchingAggregate::operator()(const BoundAggregateExpression &other) const {
	if (other.children.size() != aggregate.children.size()) {
		return false;
	}
	if (!Expression::Equals(aggregate.filter, other.filter)) {
		return false;
	}
	for (idx_t i = 0; i < aggregate.children.size(); i++) {
		auto &other_child = other.children[i]->Cast<BoundReferenceExpression>();
		auto &aggregate_child = aggregate.children[i]->Cast<BoundReferenceExpression>();
		if (other_child.index != aggregate_child.index) {
			return false;
		}
	}
	return true;
}

//===--------------------------------------------------------------------===//
// DistinctAggregateData
//===--------------------------------------------------------------------===//
DistinctAggregateData::DistinctAggregateData(const DistinctAggregateCollectionInfo &info_p,
                                             TupleDataValidityType distinct_validity)
    : DistinctAggregateData(info_p, GroupingSet(), nullptr, distinct_validity) {
}

DistinctAggregateData::DistinctAggregateData(const DistinctAggregateCollectionInfo &info_p, const GroupingSet &groups,
                                             const vector<unique_ptr<Expression>> *group_expressions,
                                             TupleDataValidityType distinct_validity)
    : info(info_p) {
	grouped_aggregate_data.resize(info.table_count);
	radix_tables.resize(info.table_count);
	grouping_sets.resize(info.table_count);
	idx_t group_count = group_expressions ? group_expressions->size() : 0;
	for (auto index : info.indices) {
		auto table = info.table_map.at(index);
		if (radix_tables[table]) {
			continue;
		}
		auto &aggregate = info.aggregates[index]->Cast<BoundAggregateExpression>();
		auto &grouping_set = grouping_sets[table];
		grouping_set = groups;
		for (idx_t child = 0; child < aggregate.children.size(); child++) {
			grouping_set.insert(group_count + child);
		}
		grouped_aggregate_data[table] = make_uniq<GroupedAggregateData>();
		grouped_aggregate_data[table]->InitializeDistinct(info.aggregates[index], group_expressions);
		radix_tables[table] =
		    make_uniq<RadixPartitionedHashTable>(grouping_set, *grouped_aggregate_data[table], distinct_validity);
	}
}

bool DistinctAggregateData::IsDistinct(idx_t index) const {
	return !radix_tables.empty() && info.table_map.find(index) != info.table_map.end();
}

//===--------------------------------------------------------------------===//
// DistinctAggregateState
//===--------------------------------------------------------------------===//
DistinctAggregateState::DistinctAggregateState(const DistinctAggregateData &data, ClientContext &client) {
	radix_states.resize(data.info.table_count);
	distinct_output_chunks.resize(data.info.table_count);
	for (idx_t i = 0; i < data.info.aggregates.size(); i++) {
		if (!data.info.aggregates[i]->Cast<BoundAggregateExpression>().IsDistinct()) {
			continue;
		}
		auto table = data.info.table_map.at(i);
		if (!data.radix_tables[table]) {
			continue;
		}
		radix_states[table] = data.radix_tables[table]->GetGlobalSinkState(client);
		distinct_output_chunks[table] = make_uniq<DataChunk>();
		distinct_output_chunks[table]->Initialize(client, data.grouped_aggregate_data[table]->group_types);
	}
}

} // namespace vellum
