#include "vellum/optimizer/filter_combiner.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

namespace vellum {

FilterCombiner::FilterCombiner(ClientContext &context) : context(context) {
}

FilterCombiner::FilterCombiner(Optimizer &optimizer) : FilterCombiner(optimizer.GetContext()) {
}

FilterOutcome FilterCombiner::AddFilter(unique_ptr<Expression> expr) {
	auto result = AddFilter(*expr);
	if (result == FilterOutcome::NOT_HANDLED) {
		pending_filters.push_back(std::move(expr));
		return FilterOutcome::ABSORBED;
	}
	return result;
}

bool FilterCombiner::ContainsNull(const vector<Value> &values) {
	for (auto &value : values) {
		if (value.IsNull()) {
			return true;
		}
	}
	return false;
}

Expression &FilterCombiner::GetNode(Expression &expr) {
	auto entry = expression_copies.find(expr);
	if (entry != expression_copies.end()) {
		return *entry->second;
	}
	auto copy = expr.Copy();
	auto &result = *copy;
	expression_copies[result] = std::move(copy);
	return result;
}

idx_t FilterCombiner::GetEquivalenceSet(Expression &expr) {
	auto entry = set_of_expression.find(expr);
	if (entry != set_of_expression.end()) {
		return entry->second;
	}
	auto set = next_set_number++;
	set_of_expression[expr] = set;
	set_members[set].push_back(expr);
	set_bounds[set];
	return set;
}

static bool IsFoldableValue(ClientContext &context, Expression &expr, Value &value) {
	return ExpressionExecutor::TryEvaluateScalar(context, expr, value);
}

FilterOutcome FilterCombiner::AddFilter(Expression &expr) {
	if (expr.HasParameter()) {
		return FilterOutcome::NOT_HANDLED;
	}
	if (expr.IsFoldable()) {
		Value result;
		if (!IsFoldableValue(context, expr, result)) {
			return FilterOutcome::NOT_HANDLED;
		}
		auto truth = result.DefaultCastAs(LogicalType::BOOLEAN);
		if (truth.IsNull() || !BooleanValue::Get(truth)) {
			return FilterOutcome::NEVER_TRUE;
		}
		return FilterOutcome::ABSORBED;
	}
	if (expr.GetExpressionClass() == ExpressionClass::BOUND_BETWEEN) {
		auto &between = expr.Cast<BoundBetweenExpression>();
		if (!between.lower->IsFoldable() && !between.upper->IsFoldable()) {
			return FilterOutcome::NOT_HANDLED;
		}
		auto &node = GetNode(*between.input);
		auto set = GetEquivalenceSet(node);
		FilterOutcome lower_result;
		if (between.lower->IsFoldable()) {
			Value lower;
			if (!IsFoldableValue(context, *between.lower, lower)) {
				return FilterOutcome::NOT_HANDLED;
			}
			auto type = between.lower_inclusive ? ExpressionType::COMPARE_GREATERTHANOREQUALTO
			                                    : ExpressionType::COMPARE_GREATERTHAN;
			lower_result = AddConstantComparison(set_bounds[set], ExpressionValueInformation {lower, type});
		} else {
			auto type = between.lower_inclusive ? ExpressionType::COMPARE_LESSTHANOREQUALTO
			                                    : ExpressionType::COMPARE_LESSTHAN;
			BoundComparisonExpression comparison(type, between.lower->Copy(), between.input->Copy());
			lower_result = AddBoundComparisonFilter(comparison);
		}
		if (lower_result != FilterOutcome::ABSORBED) {
			return lower_result;
		}
		if (between.upper->IsFoldable()) {
			Value upper;
			if (!IsFoldableValue(context, *between.upper, upper)) {
				return FilterOutcome::NOT_HANDLED;
			}
			auto type = between.upper_inclusive ? ExpressionType::COMPARE_LESSTHANOREQUALTO
			                                    : ExpressionType::COMPARE_LESSTHAN;
			return AddConstantComparison(set_bounds[set], ExpressionValueInformation {upper, type});
		}
		auto type =
		    between.upper_inclusive ? ExpressionType::COMPARE_LESSTHANOREQUALTO : ExpressionType::COMPARE_LESSTHAN;
		BoundComparisonExpression comparison(type, between.input->Copy(), between.upper->Copy());
		return AddBoundComparisonFilter(comparison);
	}
	if (expr.GetExpressionClass() == ExpressionClass::BOUND_COMPARISON) {
		return AddBoundComparisonFilter(expr);
	}
	return FilterOutcome::NOT_HANDLED;
}

static bool IsPlainComparison(ExpressionType type) {
	switch (type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return true;
	default:
		return false;
	}
}

FilterOutcome FilterCombiner::AddBoundComparisonFilter(Expression &expr) {
	if (expr.GetExpressionClass() != ExpressionClass::BOUND_COMPARISON) {
		throw InternalException("FilterCombiner::AddBoundComparisonFilter called on a non-comparison");
	}
	auto &comparison = expr.Cast<BoundComparisonExpression>();
	if (!IsPlainComparison(comparison.GetExpressionType())) {
		return FilterOutcome::NOT_HANDLED;
	}
	bool left_foldable = comparison.left->IsFoldable();
	bool right_foldable = comparison.right->IsFoldable();
	if (left_foldable && right_foldable) {
		// a constant comparison is folded by AddFilter before it gets here
		return FilterOutcome::NOT_HANDLED;
	}
	if (!left_foldable && !right_foldable) {
		if (comparison.GetExpressionType() != ExpressionType::COMPARE_EQUAL) {
			return FilterOutcome::NOT_HANDLED;
		}
		auto &left_node = GetNode(*comparison.left);
		auto &right_node = GetNode(*comparison.right);
		if (left_node.Equals(right_node)) {
			// x = x is not x IS NOT NULL's equal in the model: keep it as written
			return FilterOutcome::NOT_HANDLED;
		}
		auto left_set = GetEquivalenceSet(left_node);
		auto right_set = GetEquivalenceSet(right_node);
		if (left_set == right_set) {
			return FilterOutcome::ABSORBED;
		}
		auto &left_members = set_members[left_set];
		for (auto &member : set_members[right_set]) {
			set_of_expression[member.get()] = left_set;
			left_members.push_back(member);
		}
		// the right set's own lists stay: its members and bounds are regenerated under its old
		// number too, which is harmless and keeps the combiner's output stable
		auto right_bounds = set_bounds[right_set];
		for (auto &bound : right_bounds) {
			if (AddConstantComparison(set_bounds[left_set], bound) == FilterOutcome::NEVER_TRUE) {
				return FilterOutcome::NEVER_TRUE;
			}
		}
		return FilterOutcome::ABSORBED;
	}
	auto &non_constant = left_foldable ? *comparison.right : *comparison.left;
	auto &constant = left_foldable ? *comparison.left : *comparison.right;
	auto &node = GetNode(non_constant);
	auto set = GetEquivalenceSet(node);
	Value value;
	if (!IsFoldableValue(context, constant, value)) {
		return FilterOutcome::NOT_HANDLED;
	}
	if (value.IsNull()) {
		return FilterOutcome::NEVER_TRUE;
	}
	auto type = left_foldable ? FlipComparisonExpression(comparison.GetExpressionType())
	                          : comparison.GetExpressionType();
	if (node.return_type != value.type()) {
		return FilterOutcome::NOT_HANDLED;
	}
	auto result = AddConstantComparison(set_bounds[set], ExpressionValueInformation {value, type});
	auto transitive = FindTransitiveFilter(non_constant);
	if (transitive) {
		auto &transitive_comparison = transitive->Cast<BoundComparisonExpression>();
		auto transitive_result = AddTransitiveFilters(transitive_comparison, true);
		if (transitive_result == FilterOutcome::NOT_HANDLED) {
			pending_filters.push_back(std::move(transitive));
		} else if (transitive_result == FilterOutcome::NEVER_TRUE) {
			return FilterOutcome::NEVER_TRUE;
		}
	}
	return result;
}

unique_ptr<Expression> FilterCombiner::FindTransitiveFilter(Expression &expr) {
	if (expr.GetExpressionType() != ExpressionType::BOUND_COLUMN_REF) {
		return nullptr;
	}
	for (idx_t i = 0; i < pending_filters.size(); i++) {
		auto &candidate = *pending_filters[i];
		if (candidate.GetExpressionClass() != ExpressionClass::BOUND_COMPARISON) {
			continue;
		}
		auto &comparison = candidate.Cast<BoundComparisonExpression>();
		if (comparison.GetExpressionType() == ExpressionType::COMPARE_NOTEQUAL || !comparison.right->Equals(expr)) {
			continue;
		}
		auto result = std::move(pending_filters[i]);
		pending_filters.erase(pending_filters.begin() + static_cast<std::ptrdiff_t>(i));
		return result;
	}
	return nullptr;
}

FilterOutcome FilterCombiner::AddTransitiveFilters(BoundComparisonExpression &comparison, bool is_root) {
	auto type = comparison.GetExpressionType();
	if (type != ExpressionType::COMPARE_LESSTHAN && type != ExpressionType::COMPARE_GREATERTHAN &&
	    type != ExpressionType::COMPARE_LESSTHANOREQUALTO && type != ExpressionType::COMPARE_GREATERTHANOREQUALTO) {
		return FilterOutcome::NOT_HANDLED;
	}
	auto &left_node = GetNode(*comparison.left);
	auto &right_node = GetNode(*comparison.right);
	if (left_node.Equals(right_node)) {
		return FilterOutcome::NOT_HANDLED;
	}
	auto left_set = GetEquivalenceSet(left_node);
	auto right_set = GetEquivalenceSet(right_node);
	if (left_set == right_set) {
		if (type == ExpressionType::COMPARE_LESSTHAN || type == ExpressionType::COMPARE_GREATERTHAN) {
			return FilterOutcome::NEVER_TRUE;
		}
		return FilterOutcome::ABSORBED;
	}
	bool derived = false;
	bool kept_inequality = false;
	// the bound list may grow while we add to the left set: walk a copy
	auto right_bounds = set_bounds[right_set];
	for (auto &bound : right_bounds) {
		auto bound_type = bound.comparison_type;
		bool bound_lower = bound_type == ExpressionType::COMPARE_GREATERTHAN ||
		                   bound_type == ExpressionType::COMPARE_GREATERTHANOREQUALTO;
		bool bound_upper =
		    bound_type == ExpressionType::COMPARE_LESSTHAN || bound_type == ExpressionType::COMPARE_LESSTHANOREQUALTO;
		ExpressionType derived_type;
		if (bound_type == ExpressionType::COMPARE_EQUAL) {
			derived_type = type;
		} else if ((type == ExpressionType::COMPARE_GREATERTHANOREQUALTO && bound_lower) ||
		           (type == ExpressionType::COMPARE_LESSTHANOREQUALTO && bound_upper)) {
			derived_type = bound_type;
		} else if ((type == ExpressionType::COMPARE_GREATERTHAN && bound_lower) ||
		           (type == ExpressionType::COMPARE_LESSTHAN && bound_upper)) {
			derived_type = type;
		} else {
			continue;
		}
		if (bound_type != ExpressionType::COMPARE_EQUAL && !kept_inequality) {
			// a bound derived through an inequality does not imply it: keep it once
			pending_filters.push_back(comparison.Copy());
			kept_inequality = true;
		}
		derived = true;
		auto outcome =
		    AddConstantComparison(set_bounds[left_set], ExpressionValueInformation {bound.constant, derived_type});
		if (outcome == FilterOutcome::NEVER_TRUE) {
			return FilterOutcome::NEVER_TRUE;
		}
	}
	if (!derived) {
		return FilterOutcome::NOT_HANDLED;
	}
	if (is_root) {
		auto found = FindTransitiveFilter(*comparison.left);
		if (found) {
			auto outcome = AddTransitiveFilters(found->Cast<BoundComparisonExpression>(), false);
			if (outcome == FilterOutcome::NOT_HANDLED) {
				pending_filters.push_back(std::move(found));
			} else if (outcome == FilterOutcome::NEVER_TRUE) {
				return FilterOutcome::NEVER_TRUE;
			}
		}
	}
	return FilterOutcome::ABSORBED;
}

FilterOutcome FilterCombiner::AddConstantComparison(vector<ExpressionValueInformation> &bounds,
                                                    ExpressionValueInformation info) {
	if (info.constant.IsNull()) {
		return FilterOutcome::NEVER_TRUE;
	}
	idx_t i = 0;
	while (i < bounds.size()) {
		switch (CompareValueInformation(bounds[i], info)) {
		case ValueComparisonResult::DROP_RIGHT:
			return FilterOutcome::ABSORBED;
		case ValueComparisonResult::CONTRADICTION:
			bounds.push_back(info);
			return FilterOutcome::NEVER_TRUE;
		case ValueComparisonResult::DROP_LEFT:
			bounds.erase(bounds.begin() + static_cast<std::ptrdiff_t>(i));
			break;
		case ValueComparisonResult::KEEP_BOTH:
			i++;
			break;
		}
	}
	bounds.push_back(std::move(info));
	return FilterOutcome::ABSORBED;
}

static ValueComparisonResult InvertValueComparisonResult(ValueComparisonResult result) {
	if (result == ValueComparisonResult::DROP_LEFT) {
		return ValueComparisonResult::DROP_RIGHT;
	}
	if (result == ValueComparisonResult::DROP_RIGHT) {
		return ValueComparisonResult::DROP_LEFT;
	}
	return result;
}

static bool IsGreater(ExpressionType type) {
	return type == ExpressionType::COMPARE_GREATERTHAN || type == ExpressionType::COMPARE_GREATERTHANOREQUALTO;
}

static bool IsLess(ExpressionType type) {
	return type == ExpressionType::COMPARE_LESSTHAN || type == ExpressionType::COMPARE_LESSTHANOREQUALTO;
}

ValueComparisonResult FilterCombiner::CompareValueInformation(const ExpressionValueInformation &left,
                                                              const ExpressionValueInformation &right) {
	auto &c1 = left.constant;
	auto &c2 = right.constant;
	auto keep_if = [](bool holds) {
		return holds ? ValueComparisonResult::DROP_RIGHT : ValueComparisonResult::CONTRADICTION;
	};
	if (left.comparison_type == ExpressionType::COMPARE_EQUAL) {
		switch (right.comparison_type) {
		case ExpressionType::COMPARE_EQUAL:
			return keep_if(c1 == c2);
		case ExpressionType::COMPARE_NOTEQUAL:
			return keep_if(c1 != c2);
		case ExpressionType::COMPARE_LESSTHAN:
			return keep_if(c1 < c2);
		case ExpressionType::COMPARE_GREATERTHAN:
			return keep_if(c1 > c2);
		case ExpressionType::COMPARE_LESSTHANOREQUALTO:
			return keep_if(c1 <= c2);
		case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
			return keep_if(c1 >= c2);
		default:
			throw InternalException("Unsupported comparison type in filter combiner");
		}
	}
	if (right.comparison_type == ExpressionType::COMPARE_EQUAL) {
		return InvertValueComparisonResult(CompareValueInformation(right, left));
	}
	if (left.comparison_type == ExpressionType::COMPARE_NOTEQUAL) {
		bool drop;
		switch (right.comparison_type) {
		case ExpressionType::COMPARE_NOTEQUAL:
			drop = c1 == c2;
			break;
		case ExpressionType::COMPARE_LESSTHAN:
			drop = c1 >= c2;
			break;
		case ExpressionType::COMPARE_GREATERTHAN:
			drop = c1 <= c2;
			break;
		case ExpressionType::COMPARE_LESSTHANOREQUALTO:
			drop = c1 > c2;
			break;
		case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
			drop = c1 < c2;
			break;
		default:
			throw InternalException("Unsupported comparison type in filter combiner");
		}
		return drop ? ValueComparisonResult::DROP_LEFT : ValueComparisonResult::KEEP_BOTH;
	}
	if (right.comparison_type == ExpressionType::COMPARE_NOTEQUAL) {
		return InvertValueComparisonResult(CompareValueInformation(right, left));
	}
	if (IsGreater(left.comparison_type) && IsGreater(right.comparison_type)) {
		if (c1 > c2) {
			return ValueComparisonResult::DROP_RIGHT;
		}
		if (c1 < c2) {
			return ValueComparisonResult::DROP_LEFT;
		}
		return left.comparison_type == ExpressionType::COMPARE_GREATERTHANOREQUALTO ? ValueComparisonResult::DROP_LEFT
		                                                                             : ValueComparisonResult::DROP_RIGHT;
	}
	if (IsLess(left.comparison_type) && IsLess(right.comparison_type)) {
		if (c1 < c2) {
			return ValueComparisonResult::DROP_RIGHT;
		}
		if (c1 > c2) {
			return ValueComparisonResult::DROP_LEFT;
		}
		return left.comparison_type == ExpressionType::COMPARE_LESSTHANOREQUALTO ? ValueComparisonResult::DROP_LEFT
		                                                                          : ValueComparisonResult::DROP_RIGHT;
	}
	if (IsLess(left.comparison_type)) {
		// x < c1 with x > c2: room in between only when c1 >= c2
		return c1 >= c2 ? ValueComparisonResult::KEEP_BOTH : ValueComparisonResult::CONTRADICTION;
	}
	return InvertValueComparisonResult(CompareValueInformation(right, left));
}

void FilterCombiner::GenerateFilters(const std::function<void(unique_ptr<Expression> filter)> &callback) {
	for (auto &filter : pending_filters) {
		callback(std::move(filter));
	}
	pending_filters.clear();
	for (auto &entry : set_members) {
		auto &members = entry.second;
		auto &bounds = set_bounds[entry.first];
		for (idx_t i = 0; i < members.size(); i++) {
			auto &member = members[i].get();
			for (idx_t k = i + 1; k < members.size(); k++) {
				callback(make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_EQUAL, member.Copy(),
				                                              members[k].get().Copy()));
			}
			const ExpressionValueInformation *lower = nullptr;
			const ExpressionValueInformation *upper = nullptr;
			for (auto &bound : bounds) {
				if (IsGreater(bound.comparison_type)) {
					lower = &bound;
				} else if (IsLess(bound.comparison_type)) {
					upper = &bound;
				} else {
					callback(make_uniq<BoundComparisonExpression>(bound.comparison_type, member.Copy(),
					                                              make_uniq<BoundConstantExpression>(bound.constant)));
				}
			}
			if (lower && upper) {
				callback(make_uniq<BoundBetweenExpression>(
				    member.Copy(), make_uniq<BoundConstantExpression>(lower->constant),
				    make_uniq<BoundConstantExpression>(upper->constant),
				    lower->comparison_type == ExpressionType::COMPARE_GREATERTHANOREQUALTO,
				    upper->comparison_type == ExpressionType::COMPARE_LESSTHANOREQUALTO));
			} else if (lower || upper) {
				auto &bound = lower ? *lower : *upper;
				callback(make_uniq<BoundComparisonExpression>(bound.comparison_type, member.Copy(),
				                                              make_uniq<BoundConstantExpression>(bound.constant)));
			}
		}
	}
	set_of_expression.clear();
	set_bounds.clear();
	set_members.clear();
	expression_copies.clear();
}

bool FilterCombiner::HasFilters() {
	bool has_filters = false;
	GenerateFilters([&](unique_ptr<Expression> filter) { has_filters = true; });
	return has_filters;
}

} // namespace vellum
