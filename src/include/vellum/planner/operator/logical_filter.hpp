#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! Keeps the rows for which every expression of `expressions` (the conjuncts of the condition)
//! holds; passes the child's columns through `projection_map` (all of them when it is empty).
class LogicalFilter : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_FILTER;

	LogicalFilter();
	//! The condition split into its AND conjuncts.
	explicit LogicalFilter(unique_ptr<Expression> expression);

	vector<idx_t> projection_map;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	bool HasProjectionMap() const override { return !projection_map.empty(); }
	//! Flattens AND conjunctions in place, nested ones completely; true when one was split.
	//! ((a AND b) AND c) gives [a, c, b].
	static bool SplitPredicates(vector<unique_ptr<Expression>> &expressions);
	bool SplitPredicates() { return SplitPredicates(expressions); }

	//! 200 "expressions", 201 "projection_map".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
