#pragma once

#include "vellum/common/enums/window_boundary.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A window function call: the function (an aggregate or a window kind given by the type), its
//! arguments, PARTITION BY, ORDER BY, the frame and its options.
//!
//! So far the fields every walker reads, copying, equality of the structure and the text;
//! window binding completes it.
class BoundWindowExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_WINDOW;

	//! `aggregate` and `bind_info` are null for a non-aggregate window function.
	BoundWindowExpression(ExpressionType type, LogicalType return_type, unique_ptr<AggregateFunction> aggregate,
	                      unique_ptr<FunctionData> bind_info);
	~BoundWindowExpression() override;

	unique_ptr<AggregateFunction> aggregate;
	unique_ptr<FunctionData> bind_info;
	vector<unique_ptr<Expression>> children;
	vector<unique_ptr<Expression>> partitions;
	vector<unique_ptr<BaseStatistics>> partitions_stats;
	vector<BoundOrderByNode> orders;
	unique_ptr<Expression> filter_expr;
	bool ignore_nulls = false;
	bool distinct = false;
	WindowBoundary start = WindowBoundary::INVALID;
	WindowBoundary end = WindowBoundary::INVALID;
	WindowExcludeMode exclude_clause = WindowExcludeMode::NO_OTHER;
	unique_ptr<Expression> start_expr;
	unique_ptr<Expression> end_expr;
	unique_ptr<Expression> offset_expr;
	unique_ptr<Expression> default_expr;
	vector<BoundOrderByNode> arg_orders;

public:
	bool IsWindow() const override { return true; }
	bool IsFoldable() const override { return false; }
	std::string ToString() const override;
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;
	//! NotImplementedException until window serialization exists.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
