#include "vellum/execution/operator/join/physical_comparison_join.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/operator/join/join_filter_pushdown.hpp"

namespace vellum {

PhysicalComparisonJoin::PhysicalComparisonJoin(PhysicalPlan &physical_plan, LogicalOperator &op,
                                               PhysicalOperatorType type, vector<JoinCondition> conditions_p,
                                               JoinType join_type, idx_t estimated_cardinality,
                                               unique_ptr<JoinFilterPushdownInfo> filter_pushdown_p)
    : PhysicalJoin(physical_plan, op, type, join_type, estimated_cardinality), conditions(std::move(conditions_p)),
      filter_pushdown(std::move(filter_pushdown_p)) {
	vector<const Expression *> original_order;
	for (auto &condition : conditions) {
		original_order.push_back(condition.left.get());
	}
	ReorderConditions(conditions);
	if (!filter_pushdown) {
		return;
	}
	// the expressions move with their conditions, so they tell where each condition went
	for (auto &index : filter_pushdown->join_condition) {
		for (idx_t i = 0; i < conditions.size(); i++) {
			if (index < original_order.size() && conditions[i].left.get() == original_order[index]) {
				index = i;
				break;
			}
		}
	}
}

PhysicalComparisonJoin::~PhysicalComparisonJoin() = default;

static bool IsEqualityLike(ExpressionType type) {
	return type == ExpressionType::COMPARE_EQUAL || type == ExpressionType::COMPARE_NOT_DISTINCT_FROM;
}

void PhysicalComparisonJoin::ReorderConditions(vector<JoinCondition> &conditions) {
	bool seen_other = false;
	bool ordered = true;
	for (auto &condition : conditions) {
		if (!IsEqualityLike(condition.comparison)) {
			seen_other = true;
		} else if (seen_other) {
			ordered = false;
			break;
		}
	}
	if (ordered) {
		return;
	}
	vector<JoinCondition> equal;
	vector<JoinCondition> other;
	for (auto &condition : conditions) {
		if (IsEqualityLike(condition.comparison)) {
			equal.push_back(std::move(condition));
		} else {
			other.push_back(std::move(condition));
		}
	}
	conditions.clear();
	for (auto &condition : equal) {
		conditions.push_back(std::move(condition));
	}
	for (auto &condition : other) {
		conditions.push_back(std::move(condition));
	}
}

InsertionOrderPreservingMap<std::string> PhysicalComparisonJoin::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["Join Type"] = EnumUtil::ToChars(join_type);
	std::string text;
	for (idx_t i = 0; i < conditions.size(); i++) {
		auto &condition = conditions[i];
		if (i > 0) {
			text += "\n";
		}
		text += condition.left->GetName() + " " + ExpressionTypeToOperator(condition.comparison) + " " +
		        condition.right->GetName();
	}
	result["Conditions"] = text;
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

void PhysicalComparisonJoin::ConstructEmptyJoinResult(JoinType join_type, bool has_null, DataChunk &input,
                                                      DataChunk &result) {
	switch (join_type) {
	case JoinType::LEFT:
	case JoinType::FULL:
	case JoinType::SINGLE: {
		result.SetRowCount(input.RowCount());
		for (idx_t i = 0; i < input.ColumnCount(); i++) {
			result.columns[i].Reference(input.columns[i]);
		}
		for (idx_t i = input.ColumnCount(); i < result.ColumnCount(); i++) {
			result.columns[i].SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result.columns[i], true);
		}
		break;
	}
	case JoinType::ANTI:
		result.Reference(input);
		break;
	case JoinType::MARK: {
		auto count = input.RowCount();
		result.SetRowCount(count);
		for (idx_t i = 0; i < input.ColumnCount(); i++) {
			result.columns[i].Reference(input.columns[i]);
		}
		auto &mark = result.columns.back();
		mark.SetVectorType(VectorType::FLAT_VECTOR);
		auto data = FlatVector::GetData<bool>(mark);
		auto &validity = FlatVector::Validity(mark);
		for (idx_t row = 0; row < count; row++) {
			data[row] = false;
			if (has_null) {
				validity.SetInvalid(row);
			}
		}
		break;
	}
	default:
		break;
	}
}

} // namespace vellum
