#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! One condition of a comparison join: `left` is evaluated on the left input, `right` on the
//! right input, and the pair is compared with `comparison`. Owns both sides; movable only.
struct JoinCondition {
	JoinCondition() : comparison(ExpressionType::INVALID) {}
	JoinCondition(unique_ptr<Expression> left, unique_ptr<Expression> right, ExpressionType comparison)
	    : left(std::move(left)), right(std::move(right)), comparison(comparison) {}
	JoinCondition(JoinCondition &&other) noexcept = default;
	JoinCondition &operator=(JoinCondition &&other) noexcept = default;

	unique_ptr<Expression> left;
	unique_ptr<Expression> right;
	ExpressionType comparison;

public:
	//! The comparison of the two sides as one expression; the condition is consumed.
	static unique_ptr<Expression> CreateExpression(JoinCondition condition);
	//! The conditions joined by AND, each new one in front of the conjunction built so far:
	//! c1, c2, c3 give AND(c3, AND(c2, c1)). Null for an empty list; the list is consumed.
	static unique_ptr<Expression> CreateExpression(vector<JoinCondition> conditions);

	//! 100 "left", 101 "right", 102 "comparison".
	void Serialize(Serializer &serializer) const;
	static JoinCondition Deserialize(Deserializer &deserializer);
};

} // namespace vellum
