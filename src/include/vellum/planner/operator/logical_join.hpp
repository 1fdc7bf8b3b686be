#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <unordered_set>

namespace vellum {

class BaseStatistics;

//! The base of the joins with conditions: the join type, the marker column of a MARK join and
//! the projection maps that pass on only some columns of each input. Child 0 is the left
//! input, child 1 the right input.
class LogicalJoin : public LogicalOperator {
public:
	//! Stands for several operator kinds; Cast does not check the kind.
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	LogicalJoin(JoinType join_type, LogicalOperatorType logical_type);
	~LogicalJoin() override;

	JoinType join_type;
	//! The table index of the BOOLEAN marker column of a MARK join; 0 otherwise.
	idx_t mark_index;
	//! Positions of the left (right) input's columns that are passed on; empty passes all.
	vector<idx_t> left_projection_map;
	vector<idx_t> right_projection_map;
	//! Statistics of the condition columns, appended by statistics propagation; not stored.
	vector<unique_ptr<BaseStatistics>> join_stats;

public:
	//! The left columns (mapped); SEMI and ANTI stop there, MARK adds (mark_index, 0);
	//! RIGHT_SEMI and RIGHT_ANTI give the right columns alone; the others left then right.
	vector<ColumnBinding> GetColumnBindings() override;
	bool HasProjectionMap() const override { return !left_projection_map.empty() || !right_projection_map.empty(); }

	//! Inserts the table index of every output binding of the operator.
	static void GetTableReferences(LogicalOperator &op, std::unordered_set<idx_t> &bindings);
	//! Inserts the table index of every column reference inside the expression.
	static void GetExpressionBindings(Expression &expression, std::unordered_set<idx_t> &bindings);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
