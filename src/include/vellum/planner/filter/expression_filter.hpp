#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/table_filter.hpp"

namespace vellum {

class ClientContext;
class ExpressionExecutor;

//! An arbitrary bound boolean expression over the column, which occurs in it as bound
//! references. Scans evaluate it row by row with an ExpressionFilterState.
class ExpressionFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::EXPRESSION_FILTER;

	explicit ExpressionFilter(unique_ptr<Expression> expr);
	~ExpressionFilter() override;

	unique_ptr<Expression> expr;

public:
	//! Whether a column holding `value` passes; the executor must have been built for `expr`.
	bool EvaluateWithConstant(ExpressionExecutor &executor, const Value &value) const;
	//! The same with an executor built for the occasion.
	bool EvaluateWithConstant(ClientContext &context, const Value &value) const;
	//! Replaces every node of the type in the tree by a copy of `column`; an inserted copy is not
	//! searched.
	static void ReplaceExpressionRecursive(unique_ptr<Expression> &expr, const Expression &column,
	                                       ExpressionType type = ExpressionType::BOUND_REF);

	//! Always NO_PRUNING_POSSIBLE.
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! The text of the expression with the column shown by its name.
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	bool Equals(const TableFilter &other) const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;

	//! 200 "expr".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
