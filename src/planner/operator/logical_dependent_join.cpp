#include "vellum/planner/operator/logical_dependent_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

LogicalDependentJoin::LogicalDependentJoin(JoinType join_type)
    : LogicalComparisonJoin(join_type, LogicalOperatorType::LOGICAL_DEPENDENT_JOIN),
      subquery_type(SubqueryType::INVALID), perform_delim(true), any_join(false), propagate_null_values(true),
      is_lateral_join(false), comparison_type(ExpressionType::INVALID) {}

LogicalDependentJoin::LogicalDependentJoin(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right,
                                           CorrelatedColumns correlated_columns_p, JoinType join_type,
                                           unique_ptr<Expression> condition)
    : LogicalDependentJoin(join_type) {
	join_condition = std::move(condition);
	correlated_columns = std::move(correlated_columns_p);
	children.push_back(std::move(left));
	children.push_back(std::move(right));
}

LogicalDependentJoin::~LogicalDependentJoin() = default;

unique_ptr<LogicalOperator> LogicalDependentJoin::Create(unique_ptr<LogicalOperator> left,
                                                         unique_ptr<LogicalOperator> right,
                                                         CorrelatedColumns correlated_columns, JoinType join_type,
                                                         unique_ptr<Expression> condition) {
	return make_uniq<LogicalDependentJoin>(std::move(left), std::move(right), std::move(correlated_columns),
	                                       join_type, std::move(condition));
}

void LogicalDependentJoin::Serialize(Serializer &serializer) const {
	throw NotImplementedException("A dependent join cannot be stored: it exists only until decorrelation");
}

} // namespace vellum
