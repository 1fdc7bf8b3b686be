#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression_map.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <functional>
#include <string>
#include <map>

namespace vellum {

class BoundComparisonExpression;
class ClientContext;
class Expression;
class LogicalGet;
class Optimizer;
class TableFilterSet;
class ColumnIndex;

//! The verdict of adding one conjunct to a combiner.
enum class FilterOutcome : uint8_t {
	//! The conjunction of everything added so far can never hold.
	NEVER_TRUE = 0,
	//! The conjunct is held by the model or implied by it.
	ABSORBED = 1,
	//! The model cannot hold the conjunct.
	NOT_HANDLED = 2
};

//! What became of one filter at a table scan.
enum class FilterPushdownResult : uint8_t { NOT_PUSHED = 0, PUSHED_PARTIALLY = 1, PUSHED_FULLY = 2 };

//! One constant bound of an equivalence set: every member compares with the constant.
struct ExpressionValueInformation {
	Value constant;
	ExpressionType comparison_type;
};

//! How two bounds of one set relate.
enum class ValueComparisonResult : uint8_t { DROP_LEFT = 0, DROP_RIGHT = 1, CONTRADICTION = 2, KEEP_BOTH = 3 };

//! Folds the conjuncts of a filter into sets of expressions known to be equal, each with a short
//! list of constant bounds, spots conjunctions that can never hold, and regenerates a minimal
//! filter list (or table-scan filters) from that model. Belongs to one pass on one thread.
class FilterCombiner {
public:
	explicit FilterCombiner(ClientContext &context);
	explicit FilterCombiner(Optimizer &optimizer);

	ClientContext &context;

public:
	//! Adds one conjunct; a conjunct the model cannot hold is kept unchanged and reported as
	//! ABSORBED.
	FilterOutcome AddFilter(unique_ptr<Expression> expr);
	//! Hands every regenerated filter to the callback and empties the combiner.
	void GenerateFilters(const std::function<void(unique_ptr<Expression> filter)> &callback);
	//! Whether regeneration would produce any filter; the combiner is empty afterwards.
	bool HasFilters();
	static bool ContainsNull(const vector<Value> &values);

	//! Turns what the model holds into table filters of a scan over `column_ids` and removes what
	//! they cover. `results` gets one entry per filter still kept apart, in that order.
	TableFilterSet GenerateTableScanFilters(const vector<ColumnIndex> &column_ids,
	                                        vector<FilterPushdownResult> &results);
	//! Pushes a one-column expression into the scan as an expression filter when the scan's
	//! function accepts it.
	FilterPushdownResult TryPushdownGenericExpression(LogicalGet &get, Expression &expr);
	//! Sorts the integral values and tells whether they are consecutive without gaps or repeats.
	static bool IsDenseRange(vector<Value> &values);
	//! Replaces the text by the smallest text above every text it is a prefix of (its last code
	//! point advanced); false when there is none.
	static bool FindNextLegalUTF8(std::string &prefix);

private:
	FilterOutcome AddFilter(Expression &expr);
	FilterOutcome AddBoundComparisonFilter(Expression &expr);
	FilterOutcome AddTransitiveFilters(BoundComparisonExpression &comparison, bool is_root);
	unique_ptr<Expression> FindTransitiveFilter(Expression &expr);
	idx_t GetEquivalenceSet(Expression &expr);
	Expression &GetNode(Expression &expr);
	FilterOutcome AddConstantComparison(vector<ExpressionValueInformation> &bounds, ExpressionValueInformation info);
	static ValueComparisonResult CompareValueInformation(const ExpressionValueInformation &left,
	                                                     const ExpressionValueInformation &right);

	// table-scan filter generation
	void TryPushdownConstantFilter(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids, idx_t set,
	                               vector<ExpressionValueInformation> &bounds);
	FilterPushdownResult TryPushdownExpression(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids,
	                                           Expression &expr);
	static FilterPushdownResult TryPushdownPrefixFilter(TableFilterSet &table_filters,
	                                                    const vector<ColumnIndex> &column_ids, Expression &expr);
	FilterPushdownResult TryPushdownLikeFilter(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids,
	                                           Expression &expr);
	FilterPushdownResult TryPushdownInFilter(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids,
	                                         Expression &expr);
	FilterPushdownResult TryPushdownOrClause(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids,
	                                         Expression &expr);

private:
	vector<unique_ptr<Expression>> pending_filters;
	expression_map_t<unique_ptr<Expression>> expression_copies;
	expression_map_t<idx_t> set_of_expression;
	std::map<idx_t, vector<ExpressionValueInformation>> set_bounds;
	std::map<idx_t, vector<reference<Expression>>> set_members;
	idx_t next_set_number = 0;
};

} // namespace vellum
