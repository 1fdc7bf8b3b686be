#pragma once

#include "vellum/common/enums/order_preservation_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/physical_plan.hpp"

#include <set>
#include <unordered_map>
#include <utility>

namespace vellum {

class ClientContext;
class ColumnDataCollection;
class ColumnIndex;
class Expression;
class LogicalAggregate;
class LogicalAnyJoin;
class LogicalColumnDataGet;
class LogicalComparisonJoin;
class LogicalCrossProduct;
class LogicalDistinct;
class LogicalDummyScan;
class LogicalEmptyResult;
class LogicalExpressionGet;
class LogicalFilter;
class LogicalGet;
class LogicalLimit;
class LogicalMaterializedCTE;
class LogicalOperator;
class LogicalOrder;
class LogicalPivot;
class LogicalPositionalJoin;
class LogicalProjection;
class LogicalRecursiveCTE;
class LogicalSample;
class LogicalSetOperation;
class LogicalTopN;
class LogicalUnnest;
class LogicalUpdate;
class LogicalWindow;
class LogicalExecute;
class LogicalExplain;
class LogicalPragma;
class LogicalPrepare;
class LogicalReset;
class LogicalSet;
class LogicalSimple;
class PhysicalOperator;

//! Turns an optimized logical plan into a physical plan: resolves the operator types and the
//! column bindings, then plans the tree from the root down with one creation routine per
//! logical operator class, each creating its operators in the plan's arena. Also answers, for a
//! planned subtree, whether insertion order must be kept and whether batch indexes can be used.
//!
//! One generator serves one planning call of one client (a statement, the inner plan of a
//! PREPARE) on that client's thread and is then discarded. The logical plan is consumed: data
//! moves into the physical operators and the logical tree is destroyed.
class PhysicalPlanGenerator {
public:
	explicit PhysicalPlanGenerator(ClientContext &context);
	//! Frees whatever plan it still holds (one abandoned by an error).
	~PhysicalPlanGenerator();

	PhysicalPlanGenerator(const PhysicalPlanGenerator &) = delete;
	PhysicalPlanGenerator &operator=(const PhysicalPlanGenerator &) = delete;

	//! By CTE table index: a recursive CTE's working table or a materialized CTE's result.
	std::unordered_map<idx_t, shared_ptr<ColumnDataCollection>> cte_working_tables;
	//! By CTE table index: the recurring table of a recursive CTE with USING KEY.
	std::unordered_map<idx_t, shared_ptr<ColumnDataCollection>> cte_recurring_tables;
	//! By CTE table index: the scans created for a materialized CTE while its consumer was planned.
	std::unordered_map<idx_t, vector<reference<const PhysicalOperator>>> cte_scans;
	//! Numbers the delim joins of the plan; incremented before use.
	idx_t delim_join_counter = 0;

public:
	//! Plans the logical plan (destroying it) and hands out the finished plan.
	unique_ptr<PhysicalPlan> Plan(unique_ptr<LogicalOperator> logical_plan);
	//! Resolves types and column bindings of the tree, plans it into the generator's plan
	//! (created when there is none) and returns its root; the tree is destroyed on return.
	PhysicalOperator &ResolveAndPlan(unique_ptr<LogicalOperator> logical_plan);
	//! Makes every group and every aggregate argument and filter a reference to a column of
	//! the aggregate's input: moves them, groups first, into a projection above `child` and
	//! leaves references in their place. Returns the projection, or `child` when nothing was
	//! moved. NotImplementedException for an aggregate with an ORDER BY inside the call.
	PhysicalOperator &ExtractAggregateExpressions(PhysicalOperator &child, vector<unique_ptr<Expression>> &aggregates,
	                                              vector<unique_ptr<Expression>> &groups,
	                                              optional_ptr<vector<std::set<idx_t>>> grouping_sets);
	//! Plans an already resolved tree; the generator no longer holds the returned plan.
	unique_ptr<PhysicalPlan> PlanInternal(LogicalOperator &logical_plan);
	//! The top operator created for op, by the routine of its logical operator type.
	//! NotImplementedException for operator types whose planning is not built yet.
	PhysicalOperator &CreatePlan(LogicalOperator &op);

	//! Creates an operator in the plan under construction (for routines and extensions).
	template <class T, class... ARGS>
	PhysicalOperator &Make(ARGS &&...args) {
		return GetPhysicalPlan().Make<T>(std::forward<ARGS>(args)...);
	}
	//! The plan under construction; InternalException outside planning.
	PhysicalPlan &GetPhysicalPlan();

	//! What order the subtree's output keeps: a source's own, else the first child's answer
	//! that is not INSERTION_ORDER (for a CTE only the consuming child counts).
	static OrderPreservationType OrderPreservationRecursive(PhysicalOperator &op);
	//! Whether the subtree's output order must be kept: always for FIXED_ORDER, never for
	//! NO_ORDER, and as the setting `preserve_insertion_order` says for INSERTION_ORDER.
	static bool PreserveInsertionOrder(ClientContext &context, PhysicalOperator &plan);
	bool PreserveInsertionOrder(PhysicalOperator &plan);
	//! Whether batch indexes can be used: not with one thread, else when every source of the
	//! subtree supports them.
	static bool UseBatchIndex(ClientContext &context, PhysicalOperator &plan);
	bool UseBatchIndex(PhysicalOperator &plan);

protected:
	// The creation routine of each planned logical operator class.
	PhysicalOperator &CreatePlan(LogicalAggregate &op);
	PhysicalOperator &CreatePlan(LogicalAnyJoin &op);
	PhysicalOperator &CreatePlan(LogicalColumnDataGet &op);
	PhysicalOperator &CreatePlan(LogicalComparisonJoin &op);
	PhysicalOperator &CreatePlan(LogicalCrossProduct &op);
	PhysicalOperator &CreatePlan(LogicalDistinct &op);
	PhysicalOperator &CreatePlan(LogicalDummyScan &op);
	PhysicalOperator &CreatePlan(LogicalEmptyResult &op);
	PhysicalOperator &CreatePlan(LogicalExpressionGet &op);
	PhysicalOperator &CreatePlan(LogicalFilter &op);
	PhysicalOperator &CreatePlan(LogicalGet &op);
	//! A get with an input child: the child, cast to the function's input types where they
	//! differ, under a PhysicalTableInOutFunction.
	PhysicalOperator &PlanTableInOutFunction(LogicalGet &op, vector<ColumnIndex> column_ids);
	PhysicalOperator &CreatePlan(LogicalLimit &op);
	PhysicalOperator &CreatePlan(LogicalMaterializedCTE &op);
	PhysicalOperator &CreatePlan(LogicalOrder &op);
	PhysicalOperator &CreatePlan(LogicalPivot &op);
	PhysicalOperator &CreatePlan(LogicalPositionalJoin &op);
	PhysicalOperator &CreatePlan(LogicalProjection &op);
	PhysicalOperator &CreatePlan(LogicalRecursiveCTE &op);
	PhysicalOperator &CreatePlan(LogicalSample &op);
	PhysicalOperator &CreatePlan(LogicalSetOperation &op);
	PhysicalOperator &CreatePlan(LogicalTopN &op);
	PhysicalOperator &CreatePlan(LogicalUnnest &op);
	PhysicalOperator &CreatePlan(LogicalUpdate &op);
	PhysicalOperator &CreatePlan(LogicalWindow &op);
	// utility statements
	PhysicalOperator &CreatePlan(LogicalExecute &op);
	PhysicalOperator &CreatePlan(LogicalExplain &op);
	PhysicalOperator &CreatePlan(LogicalPragma &op);
	PhysicalOperator &CreatePlan(LogicalPrepare &op);
	PhysicalOperator &CreatePlan(LogicalReset &op);
	PhysicalOperator &CreatePlan(LogicalSet &op);
	PhysicalOperator &CreatePlan(LogicalSimple &op);

	//! NotImplementedException naming the operator kind whose planning is not built yet.
	[[noreturn]] static void ThrowNotPlanned(const LogicalOperator &op);

	ClientContext &context;
	//! The plan under construction; null before the first planning call and once handed out.
	unique_ptr<PhysicalPlan> physical_plan;
};

} // namespace vellum
