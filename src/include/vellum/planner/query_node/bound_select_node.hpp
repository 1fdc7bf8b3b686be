#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"
#include "vellum/planner/expression_map.hpp"

#include <map>

namespace vellum {

//! The bound GROUP BY: the group expressions and the grouping sets over their positions.
struct BoundGroupByNode {
	vector<unique_ptr<Expression>> group_expressions;
	vector<GroupingSet> grouping_sets;
};

//! The UNNEST calls of one nesting level of a select list, under their table index.
struct BoundUnnestNode {
	idx_t index;
	vector<unique_ptr<Expression>> expressions;
};

//! A bound SELECT block: the bound FROM clause and clauses, the aggregates, windows and
//! unnests collected while binding, each clause's table index, and the bound result modifiers.
//! Owned by the bound statement until planning consumes it; used by one thread.
class BoundSelectNode : public BoundQueryNode {
public:
	static constexpr const QueryNodeType TYPE = QueryNodeType::SELECT_NODE;

	BoundSelectNode();
	~BoundSelectNode() override;

	//! The alias and projection bookkeeping of the select list.
	SelectBindState bind_state;
	//! The result columns first, then the extra entries ORDER BY, DISTINCT ON or a LIMIT/OFFSET
	//! subquery added.
	vector<unique_ptr<Expression>> select_list;
	unique_ptr<BoundTableRef> from_table;
	unique_ptr<Expression> where_clause;
	BoundGroupByNode groups;
	unique_ptr<Expression> having;
	unique_ptr<Expression> qualify;
	unique_ptr<SampleOptions> sample_options;
	//! The number of result columns.
	idx_t column_count;
	//! The number of select-list entries bound so far.
	idx_t bound_column_count;

	idx_t projection_index;
	//! The groups are referenced under this index.
	idx_t group_index;
	//! The aggregates are referenced under this index.
	idx_t aggregate_index;
	//! The GROUPING() results are referenced under this index.
	idx_t groupings_index;
	vector<unique_ptr<Expression>> aggregates;
	//! Per GROUPING() call, the group positions it tests.
	vector<unsafe_vector<idx_t>> grouping_functions;
	//! Equal aggregates bound once: the aggregate to its position in `aggregates`.
	expression_map_t<idx_t> aggregate_map;
	idx_t window_index;
	vector<unique_ptr<Expression>> windows;
	//! The select-list UNNEST calls by nesting level.
	std::map<idx_t, BoundUnnestNode> unnests;
	//! The index of the projection that drops the extra entries.
	idx_t prune_index;
	//! Whether the select list holds entries beyond the result columns.
	bool need_prune;

public:
	//! `prune_index` when the extra entries are pruned, `projection_index` otherwise.
	idx_t GetRootIndex() override { return need_prune ? prune_index : projection_index; }
};

} // namespace vellum
