#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/filter_combiner.hpp"
#include "vellum/planner/column_binding.hpp"

#include <unordered_set>

namespace vellum {

class Expression;
class LogicalOperator;
class Optimizer;

//! Moves filter predicates down a logical plan, as close to the scans as every operator allows,
//! combining and simplifying them on the way. One object rewrites one subtree; the rules make
//! child pushdowns for the inputs that receive filters.
class FilterPushdown {
public:
	FilterPushdown(Optimizer &optimizer, bool mark_to_semi_allowed = true);

	//! One pending predicate with the table indexes its column references read.
	struct Filter {
		Filter() = default;
		explicit Filter(unique_ptr<Expression> filter);

		std::unordered_set<idx_t> bindings;
		unique_ptr<Expression> filter;

		//! Recomputes `bindings` from `filter`.
		void ExtractBindings();
	};

	Optimizer &optimizer;
	FilterCombiner combiner;
	//! Whether a mark join may become a semi or anti join; handed to every child pushdown.
	bool mark_to_semi_allowed;
	vector<unique_ptr<Filter>> filters;

public:
	//! Pushes the pending filters into the subtree; returns the rewritten subtree.
	unique_ptr<LogicalOperator> Rewrite(unique_ptr<LogicalOperator> op);
	//! Clears the mark join flag of every mark join whose marker an operator above it reads.
	static void CheckMarkToSemi(LogicalOperator &op, std::unordered_set<idx_t> &table_bindings);

	//! Adds one predicate, split at its AND conjuncts; NEVER_TRUE when the predicates collected
	//! so far can never all hold.
	FilterOutcome AddFilter(unique_ptr<Expression> expr);
	//! Moves the pending filters into the combiner.
	FilterOutcome PushFilters();
	//! Refills the pending filters from the combiner (only when there are none).
	void GenerateFilters();
	//! The pending filters in one filter directly above the operator.
	unique_ptr<LogicalOperator> PushFinalFilters(unique_ptr<LogicalOperator> op);
	//! Rewrites every child with a fresh pushdown and places the pending filters above `op`.
	unique_ptr<LogicalOperator> FinishPushdown(unique_ptr<LogicalOperator> op);
	//! `op` itself for an empty list, else a filter holding the expressions over it.
	static unique_ptr<LogicalOperator> AddLogicalFilter(unique_ptr<LogicalOperator> op,
	                                                    vector<unique_ptr<Expression>> expressions);
	//! Every column binding the expression reads, in visiting order.
	static void ExtractFilterBindings(const Expression &expr, vector<ColumnBinding> &bindings);

private:
	unique_ptr<LogicalOperator> PushdownJoin(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownInnerJoin(unique_ptr<LogicalOperator> op,
	                                              std::unordered_set<idx_t> &left_bindings,
	                                              std::unordered_set<idx_t> &right_bindings);
	unique_ptr<LogicalOperator> PushdownCrossProduct(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownLeftJoin(unique_ptr<LogicalOperator> op,
	                                             std::unordered_set<idx_t> &left_bindings,
	                                             std::unordered_set<idx_t> &right_bindings);
	unique_ptr<LogicalOperator> PushdownOuterJoin(unique_ptr<LogicalOperator> op,
	                                              std::unordered_set<idx_t> &left_bindings,
	                                              std::unordered_set<idx_t> &right_bindings);
	unique_ptr<LogicalOperator> PushdownSingleJoin(unique_ptr<LogicalOperator> op,
	                                               std::unordered_set<idx_t> &left_bindings,
	                                               std::unordered_set<idx_t> &right_bindings);
	unique_ptr<LogicalOperator> PushdownMarkJoin(unique_ptr<LogicalOperator> op,
	                                             std::unordered_set<idx_t> &left_bindings,
	                                             std::unordered_set<idx_t> &right_bindings);
	unique_ptr<LogicalOperator> PushdownSemiAntiJoin(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownProjection(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownAggregate(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownWindow(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownDistinct(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownUnnest(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownFilter(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownLimit(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownSetOperation(unique_ptr<LogicalOperator> op);
	unique_ptr<LogicalOperator> PushdownGet(unique_ptr<LogicalOperator> op);

	//! Whether the predicate can only be NULL or false on a row whose right-side columns are all
	//! NULL (an unmatched left row of a left join).
	bool RejectsNullRightSide(Expression &predicate, const std::unordered_set<idx_t> &right_bindings);
};

} // namespace vellum
