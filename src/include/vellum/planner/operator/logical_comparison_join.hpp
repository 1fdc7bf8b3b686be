#pragma once

#include "vellum/common/enums/joinref_type.hpp"
#include "vellum/planner/join_condition.hpp"
#include "vellum/planner/operator/logical_join.hpp"

namespace vellum {

class JoinFilterPushdownInfo;

//! A join whose predicate is a list of comparisons between the two inputs (all must hold),
//! with an optional extra predicate. Also the form of a duplicate-eliminated join
//! (LOGICAL_DELIM_JOIN, which passes the distinct values of `duplicate_eliminated_columns` to
//! its other side) and of an AS OF join.
class LogicalComparisonJoin : public LogicalJoin {
public:
	//! Stands for several operator kinds; Cast does not check the kind.
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	explicit LogicalComparisonJoin(JoinType join_type,
	                               LogicalOperatorType logical_type = LogicalOperatorType::LOGICAL_COMPARISON_JOIN);
	~LogicalComparisonJoin() override;

	vector<JoinCondition> conditions;
	//! The types of the duplicate-eliminated columns, one per entry below.
	vector<LogicalType> mark_types;
	vector<unique_ptr<Expression>> duplicate_eliminated_columns;
	//! Set when the inputs of a duplicate-eliminated join were swapped.
	bool delim_flipped;
	//! Cleared when the marker column is read above the join, which keeps a MARK join from
	//! becoming a SEMI join; not stored.
	bool convert_mark_to_semi;
	//! A predicate over both inputs held apart from `conditions`; may be null.
	unique_ptr<Expression> predicate;
	//! Which build keys become filters of which probe-side scans once the build side is read;
	//! may be null. Not stored.
	unique_ptr<JoinFilterPushdownInfo> filter_pushdown;

public:
	//! "Join Type" and "Conditions" (one comparison per line, then the predicate), then the
	//! estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! Whether a condition is an equality (= or IS NOT DISTINCT FROM); adds the number of range
	//! comparisons (<, >, <=, >=) to `range_count`. NotImplementedException "Unimplemented
	//! comparison join" for another comparison.
	bool HasEquality(idx_t &range_count) const;

	// Building a join from a predicate; defined with the planning of join references.

	//! Splits the condition into comparisons between the two sides (`conditions`) and the other
	//! terms (`arbitrary_expressions`). The right child may be replaced by a filter above it.
	static void ExtractJoinConditions(ClientContext &context, JoinType type, JoinRefType ref_type,
	                                  unique_ptr<LogicalOperator> &left_child,
	                                  unique_ptr<LogicalOperator> &right_child, unique_ptr<Expression> condition,
	                                  vector<JoinCondition> &conditions,
	                                  vector<unique_ptr<Expression>> &arbitrary_expressions);
	static void ExtractJoinConditions(ClientContext &context, JoinType type, JoinRefType ref_type,
	                                  unique_ptr<LogicalOperator> &left_child,
	                                  unique_ptr<LogicalOperator> &right_child,
	                                  vector<unique_ptr<Expression>> &expressions, vector<JoinCondition> &conditions,
	                                  vector<unique_ptr<Expression>> &arbitrary_expressions);
	static void ExtractJoinConditions(ClientContext &context, JoinType type, JoinRefType ref_type,
	                                  unique_ptr<LogicalOperator> &left_child,
	                                  unique_ptr<LogicalOperator> &right_child,
	                                  const std::unordered_set<idx_t> &left_bindings,
	                                  const std::unordered_set<idx_t> &right_bindings,
	                                  vector<unique_ptr<Expression>> &expressions, vector<JoinCondition> &conditions,
	                                  vector<unique_ptr<Expression>> &arbitrary_expressions);
	//! The join operator for the predicate.
	static unique_ptr<LogicalOperator> CreateJoin(ClientContext &context, JoinType type, JoinRefType ref_type,
	                                              unique_ptr<LogicalOperator> left_child,
	                                              unique_ptr<LogicalOperator> right_child,
	                                              unique_ptr<Expression> condition);
	static unique_ptr<LogicalOperator> CreateJoin(ClientContext &context, JoinType type, JoinRefType ref_type,
	                                              unique_ptr<LogicalOperator> left_child,
	                                              unique_ptr<LogicalOperator> right_child,
	                                              vector<JoinCondition> conditions,
	                                              vector<unique_ptr<Expression>> arbitrary_expressions);

	//! 200 "join_type", 201 "mark_index", 202 "left_projection_map", 203 "right_projection_map",
	//! 204 "conditions", 205 "mark_types", 206 "duplicate_eliminated_columns", 207
	//! "delim_flipped", 208 "predicate".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
