#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! One condition of a comparison join: an expression over the left input compared with one
//! over the right input. Owns both expressions; movable, not copyable.
//!
//! So far what plans and their resolution need; the stored form comes with join serialization.
struct JoinCondition {
	JoinCondition() = default;
	JoinCondition(unique_ptr<Expression> left, unique_ptr<Expression> right, ExpressionType comparison)
	    : left(std::move(left)), right(std::move(right)), comparison(comparison) {}

	unique_ptr<Expression> left;
	unique_ptr<Expression> right;
	ExpressionType comparison = ExpressionType::INVALID;

public:
	//! The comparison of the condition, consuming it.
	static unique_ptr<Expression> CreateExpression(JoinCondition condition);
	//! The comparisons of all conditions: c1 alone, or AND(cn, AND(..., AND(c2, c1))); null for
	//! no condition. Consumes the list.
	static unique_ptr<Expression> CreateExpression(vector<JoinCondition> conditions);
};

} // namespace vellum
