#pragma once

#include "vellum/common/enums/tuple_data_validity_type.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class BaseStatistics;

//! GROUP BY with its aggregates (`expressions`) and grouping sets. Outputs the groups under
//! `group_index`, the aggregates under `aggregate_index` and the GROUPING() results (BIGINT)
//! under `groupings_index`.
class LogicalAggregate : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY;

	LogicalAggregate(idx_t group_index, idx_t aggregate_index, vector<unique_ptr<Expression>> select_list);
	~LogicalAggregate() override;

	idx_t group_index;
	idx_t aggregate_index;
	//! INVALID_INDEX when there are no GROUPING() calls.
	idx_t groupings_index;
	vector<unique_ptr<Expression>> groups;
	vector<GroupingSet> grouping_sets;
	//! Per GROUPING() call, the positions in `groups` it tests.
	vector<vector<idx_t>> grouping_functions;
	//! Per group, statistics from statistics propagation; empty until then.
	vector<unique_ptr<BaseStatistics>> group_stats;
	TupleDataValidityType distinct_validity;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! 1 without groups, else the base estimate.
	idx_t EstimateCardinality(ClientContext &context) override;
	vector<idx_t> GetTableIndex() const override;
	std::string GetName() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
