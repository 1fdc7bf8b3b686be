#pragma once

#include "vellum/common/enums/subquery_type.hpp"
#include "vellum/planner/correlated_columns.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

namespace vellum {

//! A join whose right input may read columns of its left input: a correlated subquery or a
//! LATERAL join as planned, before decorrelation turns it into a duplicate-eliminated join.
//! It exists only between planning and decorrelation, so it is never stored.
class LogicalDependentJoin : public LogicalComparisonJoin {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_DEPENDENT_JOIN;

	explicit LogicalDependentJoin(JoinType join_type);
	LogicalDependentJoin(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right,
	                     CorrelatedColumns correlated_columns, JoinType join_type, unique_ptr<Expression> condition);
	~LogicalDependentJoin() override;

	//! The condition given at creation (a LATERAL join's ON clause); may be null.
	unique_ptr<Expression> join_condition;
	//! The outer columns the right input reads.
	CorrelatedColumns correlated_columns;
	//! The kind of subquery the join stands for; INVALID for a LATERAL join.
	SubqueryType subquery_type;
	//! Whether the correlated columns themselves are the duplicate-elimination keys (false:
	//! a "delim_index" row number identifies each outer row instead).
	bool perform_delim;
	//! Set for EXISTS and ANY: the right input is aggregated against every outer row.
	bool any_join;
	//! Whether NULL inputs of the right side yield NULL results.
	bool propagate_null_values;
	//! The join comes from a LATERAL join.
	bool is_lateral_join;
	//! Conditions of a LATERAL join that are no comparisons between the sides.
	vector<unique_ptr<Expression>> arbitrary_expressions;
	//! For an ANY subquery: the left-hand operands, the types of the subquery's columns, the
	//! types the comparisons are made in, and the comparison.
	vector<unique_ptr<Expression>> expression_children;
	vector<LogicalType> child_types;
	vector<LogicalType> child_targets;
	ExpressionType comparison_type;

public:
	static unique_ptr<LogicalOperator> Create(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right,
	                                          CorrelatedColumns correlated_columns, JoinType join_type,
	                                          unique_ptr<Expression> condition);
	bool SupportSerialization() const override { return false; }
	//! NotImplementedException: a dependent join is never stored.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
