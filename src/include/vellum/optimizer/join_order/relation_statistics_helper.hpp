#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/column_binding.hpp"

#include <string>

namespace vellum {

class BaseStatistics;
class ClientContext;
class Expression;
class LogicalAggregate;
class LogicalDummyScan;
class LogicalEmptyResult;
class LogicalExpressionGet;
class LogicalGet;
class LogicalOperator;
class LogicalProjection;
class LogicalWindow;
class TableFilter;

//! The estimated number of distinct values of one column.
struct DistinctCount {
	idx_t distinct_count;
	//! Read from stored statistics (or a constant); false for a fallback figure.
	bool from_statistics;
};

//! The estimates the join order optimizer keeps for one relation.
struct RelationStats {
	//! Entry n describes the relation's column n.
	vector<DistinctCount> distinct_counts;
	idx_t cardinality = 1;
	double filter_selectivity = 1.0;
	bool initialized = false;
	vector<std::string> column_names;
	std::string relation_name;
};

//! Derives relation statistics from logical operators and combines them.
class RelationStatisticsHelper {
public:
	//! The share of rows assumed to pass a filter that nothing else estimates.
	static constexpr double DEFAULT_SELECTIVITY = 0.2;

	//! Also stores the result's cardinality as the scan's estimate.
	static RelationStats ExtractGetStats(LogicalGet &get, ClientContext &context);
	static DistinctCount GetDistinctCount(LogicalGet &get, ClientContext &context, idx_t column_index);
	static idx_t InspectTableFilter(idx_t cardinality, idx_t column_index, TableFilter &filter,
	                                BaseStatistics &statistics);
	static RelationStats ExtractAggregationStats(LogicalAggregate &aggregate, RelationStats &child_stats);
	static RelationStats ExtractProjectionStats(LogicalProjection &projection, RelationStats &child_stats);
	static RelationStats ExtractWindowStats(LogicalWindow &window, RelationStats &child_stats);
	static RelationStats ExtractDummyScanStats(LogicalDummyScan &scan, ClientContext &context);
	static RelationStats ExtractExpressionGetStats(LogicalExpressionGet &get, ClientContext &context);
	static RelationStats ExtractEmptyResultStats(LogicalEmptyResult &empty);
	static RelationStats CombineStatsOfReorderableOperator(vector<ColumnBinding> &bindings,
	                                                       vector<RelationStats> relation_stats);
	static RelationStats CombineStatsOfNonReorderableOperator(LogicalOperator &op, vector<RelationStats> child_stats);
	//! Overwrites `to` with `from`, keeping `to`'s filter selectivity.
	static void CopyRelationStats(RelationStats &to, const RelationStats &from);
};

//! Caps the cardinality by a constant LIMIT above the relation.
void ModifyStatsIfLimit(optional_ptr<LogicalOperator> limit, RelationStats &stats);

//! To which single input column an expression reduces, if any.
struct ChildColumnBinding {
	bool found = false;
	ColumnBinding binding {DConstants::INVALID_INDEX, DConstants::INVALID_INDEX};
	bool constant = false;
};
ChildColumnBinding GetChildColumnBinding(Expression &expression);

} // namespace vellum
