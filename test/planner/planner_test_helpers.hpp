#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <string>

// Small builders of bound expressions and plans shared by the planner tests.

namespace vellum {
namespace planner_test {

inline unique_ptr<Expression> ColumnRef(idx_t table, idx_t column, LogicalType type = LogicalType::INTEGER,
                                        idx_t depth = 0) {
	return make_uniq<BoundColumnRefExpression>(std::move(type), ColumnBinding(table, column), depth);
}

inline unique_ptr<Expression> Int(int32_t value) {
	return make_uniq<BoundConstantExpression>(Value::INTEGER(value));
}

inline unique_ptr<Expression> Compare(ExpressionType type, unique_ptr<Expression> left, unique_ptr<Expression> right) {
	return make_uniq<BoundComparisonExpression>(type, std::move(left), std::move(right));
}

inline unique_ptr<Expression> And(unique_ptr<Expression> left, unique_ptr<Expression> right) {
	return make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(left), std::move(right));
}

inline unique_ptr<Expression> Op(ExpressionType type, unique_ptr<Expression> child,
                                 LogicalType return_type = LogicalType::BOOLEAN) {
	auto result = make_uniq<BoundOperatorExpression>(type, std::move(return_type));
	result->children.push_back(std::move(child));
	return std::move(result);
}

//! A leaf with a fixed table index, column count and row estimate, that cannot be stored: the
//! operator tests need leaves without a scan function.
class TestLeaf : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_DUMMY_SCAN;

	TestLeaf(idx_t table_index, vector<LogicalType> column_types, idx_t cardinality = 0)
	    : LogicalOperator(LogicalOperatorType::LOGICAL_DUMMY_SCAN), table_index(table_index),
	      column_types(std::move(column_types)), cardinality(cardinality) {}

	idx_t table_index;
	vector<LogicalType> column_types;
	idx_t cardinality;
	//! Removes the first column when set, to change the bindings during a visit.
	bool drop_first_column = false;

	vector<ColumnBinding> GetColumnBindings() override {
		auto result = GenerateColumnBindings(table_index, column_types.size());
		if (drop_first_column) {
			result.erase(result.begin());
		}
		return result;
	}
	idx_t EstimateCardinality(ClientContext &context) override { return cardinality; }
	bool SupportSerialization() const override { return false; }

protected:
	void ResolveTypes() override { types = column_types; }
};

} // namespace planner_test
} // namespace vellum
