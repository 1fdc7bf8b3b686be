#include "vellum/common/optional_idx.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/optimizer/filter_combiner.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"

#include <algorithm>

// The translation of what a filter combiner holds into the per-column filters a scan evaluates
// while reading, and uses to skip row groups.

namespace vellum {

static bool TypeSupportsConstantFilter(const LogicalType &type) {
	auto physical = type.InternalType();
	return TypeIsNumeric(physical) || physical == PhysicalType::VARCHAR || physical == PhysicalType::BOOL;
}

static bool IsFunctionCall(const Expression &expr, const char *name) {
	return expr.GetExpressionClass() == ExpressionClass::BOUND_FUNCTION &&
	       expr.Cast<BoundFunctionExpression>().function.name == name;
}

//! The filter for a field of a STRUCT column, wrapped once per field access on the way down.
static unique_ptr<TableFilter> PushDownFilterIntoExpr(const Expression &expr, unique_ptr<TableFilter> filter) {
	if (IsFunctionCall(expr, "struct_extract")) {
		auto &function = expr.Cast<BoundFunctionExpression>();
		auto &child = *function.children[0];
		auto name = StringValue::Get(function.children[1]->Cast<BoundConstantExpression>().value);
		auto index = StructType::GetChildIndexUnsafe(child.return_type, name);
		return PushDownFilterIntoExpr(child, make_uniq<StructFilter>(index, name, std::move(filter)));
	}
	if (IsFunctionCall(expr, "struct_extract_at")) {
		auto &function = expr.Cast<BoundFunctionExpression>();
		auto &child = *function.children[0];
		auto position = function.children[1]->Cast<BoundConstantExpression>().value.GetValue<int64_t>();
		return PushDownFilterIntoExpr(
		    child, make_uniq<StructFilter>(static_cast<idx_t>(position - 1), std::string(), std::move(filter)));
	}
	return filter;
}

void FilterCombiner::TryPushdownConstantFilter(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids,
                                               idx_t set, vector<ExpressionValueInformation> &bounds) {
	if (bounds.empty()) {
		return;
	}
	auto first_type = bounds[0].comparison_type;
	if (!TypeSupportsConstantFilter(bounds[0].constant.type()) || first_type < ExpressionType::COMPARE_EQUAL ||
	    first_type > ExpressionType::COMPARE_GREATERTHANOREQUALTO) {
		return;
	}
	auto &members = set_members[set];
	if (members.size() != 1) {
		return;
	}
	auto &member = members[0].get();
	const Expression *current = &member;
	while (IsFunctionCall(*current, "struct_extract") || IsFunctionCall(*current, "struct_extract_at")) {
		current = current->Cast<BoundFunctionExpression>().children[0].get();
	}
	if (current->GetExpressionClass() != ExpressionClass::BOUND_COLUMN_REF) {
		return;
	}
	auto column_index = current->Cast<BoundColumnRefExpression>().binding.column_index;
	if (column_index >= column_ids.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", column_index,
		                        column_ids.size());
	}
	auto &column = column_ids[column_index];
	for (auto &bound : bounds) {
		auto filter = make_uniq<ConstantFilter>(bound.comparison_type, bound.constant);
		table_filters.PushFilter(column, PushDownFilterIntoExpr(member, std::move(filter)));
	}
	// the set is now a table filter: it must not come back as an expression
	set_members.erase(set);
}

static optional_ptr<const ColumnIndex> ScannedColumn(const Expression &expr, const vector<ColumnIndex> &column_ids) {
	if (expr.GetExpressionClass() != ExpressionClass::BOUND_COLUMN_REF) {
		return nullptr;
	}
	auto index = expr.Cast<BoundColumnRefExpression>().binding.column_index;
	if (index >= column_ids.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", index, column_ids.size());
	}
	return &column_ids[index];
}

FilterPushdownResult FilterCombiner::TryPushdownLikeFilter(TableFilterSet &table_filters,
                                                           const vector<ColumnIndex> &column_ids, Expression &expr) {
	if (!IsFunctionCall(expr, "~~")) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &function = expr.Cast<BoundFunctionExpression>();
	auto column = ScannedColumn(*function.children[0], column_ids);
	if (!column || function.children[1]->GetExpressionType() != ExpressionType::VALUE_CONSTANT) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &pattern_value = function.children[1]->Cast<BoundConstantExpression>().value;
	if (pattern_value.IsNull() || pattern_value.type().id() != LogicalTypeId::VARCHAR) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &pattern = StringValue::Get(pattern_value);
	if (!pattern.empty() && (pattern[0] == '%' || pattern[0] == '_')) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto wildcard = pattern.find_first_of("%_");
	if (wildcard == std::string::npos) {
		table_filters.PushFilter(*column, make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value(pattern)));
		return FilterPushdownResult::PUSHED_FULLY;
	}
	auto prefix = pattern.substr(0, wildcard);
	auto upper = prefix;
	upper.back() = static_cast<char>(static_cast<unsigned char>(upper.back()) + 1);
	table_filters.PushFilter(*column,
	                         make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Value(prefix)));
	table_filters.PushFilter(*column, make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHAN, Value(upper)));
	return FilterPushdownResult::PUSHED_PARTIALLY;
}

bool FilterCombiner::IsDenseRange(vector<Value> &values) {
	if (values.empty()) {
		return true;
	}
	auto &type = values[0].type();
	if (!type.IsIntegral() || type.id() == LogicalTypeId::UHUGEINT) {
		return false;
	}
	std::sort(values.begin(), values.end());
	auto previous = values[0].GetValue<hugeint_t>();
	for (idx_t i = 1; i < values.size(); i++) {
		auto current = values[i].GetValue<hugeint_t>();
		hugeint_t difference;
		if (!TrySubtractOperator::Operation(current, previous, difference) || difference != hugeint_t(1)) {
			return false;
		}
		previous = current;
	}
	return true;
}

FilterPushdownResult FilterCombiner::TryPushdownInFilter(TableFilterSet &table_filters,
                                                         const vector<ColumnIndex> &column_ids, Expression &expr) {
	if (expr.GetExpressionType() != ExpressionType::COMPARE_IN) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &in_expr = expr.Cast<BoundOperatorExpression>();
	auto column = ScannedColumn(*in_expr.children[0], column_ids);
	if (!column) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	vector<Value> values;
	for (idx_t i = 1; i < in_expr.children.size(); i++) {
		auto &child = *in_expr.children[i];
		if (child.GetExpressionType() != ExpressionType::VALUE_CONSTANT) {
			return FilterPushdownResult::NOT_PUSHED;
		}
		auto &value = child.Cast<BoundConstantExpression>().value;
		if (value.IsNull()) {
			return FilterPushdownResult::NOT_PUSHED;
		}
		values.push_back(value);
	}
	if (values.empty()) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto type = values[0].type();
	if (values.size() == 1 && TypeSupportsConstantFilter(type)) {
		table_filters.PushFilter(*column, make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, values[0]));
		return FilterPushdownResult::PUSHED_FULLY;
	}
	if (type.IsIntegral() && IsDenseRange(values)) {
		table_filters.PushFilter(*column,
		                         make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, values[0]));
		table_filters.PushFilter(*column,
		                         make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHANOREQUALTO, values.back()));
		return FilterPushdownResult::PUSHED_FULLY;
	}
	table_filters.PushFilter(*column, make_uniq<OptionalFilter>(make_uniq<InFilter>(std::move(values))));
	return FilterPushdownResult::PUSHED_PARTIALLY;
}

bool FilterCombiner::FindNextLegalUTF8(std::string &prefix) {
	idx_t pos = prefix.size();
	while (pos > 0 && (static_cast<unsigned char>(prefix[pos - 1]) & 0xC0) == 0x80) {
		pos--;
	}
	if (pos == 0) {
		throw InvalidInputException("Invalid UTF8 found in string \"%s\"", prefix);
	}
	pos--;
	int length = 0;
	auto codepoint = Utf8Proc::UTF8ToCodepoint(prefix.c_str() + pos, length);
	// the next code point, skipping the surrogates, which have no encoding
	int32_t next = codepoint >= 0xD7FF && codepoint <= 0xDFFE ? 0xE000 : codepoint + 1;
	char encoded[4];
	int encoded_length = 0;
	if (!Utf8Proc::CodepointToUtf8(next, encoded_length, encoded)) {
		return false;
	}
	prefix = prefix.substr(0, pos) + std::string(encoded, static_cast<size_t>(encoded_length));
	return true;
}

FilterPushdownResult FilterCombiner::TryPushdownPrefixFilter(TableFilterSet &table_filters,
                                                             const vector<ColumnIndex> &column_ids, Expression &expr) {
	if (!IsFunctionCall(expr, "prefix")) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &function = expr.Cast<BoundFunctionExpression>();
	auto column = ScannedColumn(*function.children[0], column_ids);
	if (!column || function.children[1]->GetExpressionType() != ExpressionType::VALUE_CONSTANT) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &value = function.children[1]->Cast<BoundConstantExpression>().value;
	if (value.IsNull()) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto text = value.ToString();
	if (text.empty()) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	table_filters.PushFilter(*column,
	                         make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Value(text)));
	auto upper = text;
	if (!FindNextLegalUTF8(upper)) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	table_filters.PushFilter(*column, make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHAN, Value(upper)));
	return FilterPushdownResult::PUSHED_FULLY;
}

FilterPushdownResult FilterCombiner::TryPushdownOrClause(TableFilterSet &table_filters,
                                                         const vector<ColumnIndex> &column_ids, Expression &expr) {
	if (expr.GetExpressionType() != ExpressionType::CONJUNCTION_OR) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &conjunction = expr.Cast<BoundConjunctionExpression>();
	auto or_filter = make_uniq<ConjunctionOrFilter>();
	optional_idx primary;
	for (auto &child : conjunction.children) {
		if (child->GetExpressionClass() != ExpressionClass::BOUND_COMPARISON) {
			return FilterPushdownResult::NOT_PUSHED;
		}
		auto &comparison = child->Cast<BoundComparisonExpression>();
		auto type = comparison.GetExpressionType();
		const Expression *column_side = comparison.left.get();
		const Expression *constant_side = comparison.right.get();
		if (column_side->GetExpressionClass() == ExpressionClass::BOUND_CONSTANT) {
			std::swap(column_side, constant_side);
			type = FlipComparisonExpression(type);
		}
		if (column_side->GetExpressionClass() != ExpressionClass::BOUND_COLUMN_REF ||
		    constant_side->GetExpressionClass() != ExpressionClass::BOUND_CONSTANT) {
			return FilterPushdownResult::NOT_PUSHED;
		}
		auto column = ScannedColumn(*column_side, column_ids);
		if (primary.IsValid() && primary.GetIndex() != column->GetPrimaryIndex()) {
			return FilterPushdownResult::NOT_PUSHED;
		}
		primary = column->GetPrimaryIndex();
		auto &constant = constant_side->Cast<BoundConstantExpression>().value;
		if (!constant.IsNull()) {
			if (type < ExpressionType::COMPARE_EQUAL || type > ExpressionType::COMPARE_GREATERTHANOREQUALTO) {
				return FilterPushdownResult::NOT_PUSHED;
			}
			or_filter->child_filters.push_back(make_uniq<ConstantFilter>(type, constant));
		} else if (type == ExpressionType::COMPARE_DISTINCT_FROM) {
			or_filter->child_filters.push_back(make_uniq<IsNotNullFilter>());
		} else if (type == ExpressionType::COMPARE_NOT_DISTINCT_FROM) {
			or_filter->child_filters.push_back(make_uniq<IsNullFilter>());
		}
	}
	if (!primary.IsValid()) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	table_filters.PushFilter(ColumnIndex(primary.GetIndex()), make_uniq<OptionalFilter>(std::move(or_filter)));
	return FilterPushdownResult::PUSHED_PARTIALLY;
}

FilterPushdownResult FilterCombiner::TryPushdownExpression(TableFilterSet &table_filters,
                                                           const vector<ColumnIndex> &column_ids, Expression &expr) {
	auto result = TryPushdownPrefixFilter(table_filters, column_ids, expr);
	if (result != FilterPushdownResult::NOT_PUSHED) {
		return result;
	}
	result = TryPushdownLikeFilter(table_filters, column_ids, expr);
	if (result != FilterPushdownResult::NOT_PUSHED) {
		return result;
	}
	result = TryPushdownInFilter(table_filters, column_ids, expr);
	if (result != FilterPushdownResult::NOT_PUSHED) {
		return result;
	}
	return TryPushdownOrClause(table_filters, column_ids, expr);
}

TableFilterSet FilterCombiner::GenerateTableScanFilters(const vector<ColumnIndex> &column_ids,
                                                        vector<FilterPushdownResult> &results) {
	TableFilterSet table_filters;
	// pushing a set erases it from the member map: collect the set numbers first
	vector<idx_t> sets;
	for (auto &entry : set_bounds) {
		sets.push_back(entry.first);
	}
	for (auto set : sets) {
		TryPushdownConstantFilter(table_filters, column_ids, set, set_bounds[set]);
	}
	idx_t i = 0;
	while (i < pending_filters.size()) {
		auto result = TryPushdownExpression(table_filters, column_ids, *pending_filters[i]);
		if (result == FilterPushdownResult::PUSHED_FULLY) {
			pending_filters.erase(pending_filters.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		results.push_back(result);
		i++;
	}
	return table_filters;
}

//! Every column reference of the expression becomes input 0 of the expression filter.
static void ReplaceWithBoundReference(unique_ptr<Expression> &expr) {
	ExpressionIterator::EnumerateExpression(expr, [](unique_ptr<Expression> &child) {
		if (child->GetExpressionClass() == ExpressionClass::BOUND_COLUMN_REF) {
			child = make_uniq<BoundReferenceExpression>(child->return_type, 0);
		}
	});
}

FilterPushdownResult FilterCombiner::TryPushdownGenericExpression(LogicalGet &get, Expression &expr) {
	if (!get.function.pushdown_expression) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	optional_idx column_index;
	bool single_column = true;
	ExpressionIterator::VisitExpressionClass(expr, ExpressionClass::BOUND_COLUMN_REF, [&](const Expression &child) {
		auto index = child.Cast<BoundColumnRefExpression>().binding.column_index;
		if (column_index.IsValid() && column_index.GetIndex() != index) {
			single_column = false;
		}
		column_index = index;
	});
	if (!column_index.IsValid() || !single_column) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	if (!get.function.pushdown_expression(context, get, expr)) {
		return FilterPushdownResult::NOT_PUSHED;
	}
	auto &column_ids = get.GetColumnIds();
	if (column_index.GetIndex() >= column_ids.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", column_index.GetIndex(),
		                        column_ids.size());
	}
	auto copy = expr.Copy();
	ReplaceWithBoundReference(copy);
	get.table_filters.PushFilter(column_ids[column_index.GetIndex()], make_uniq<ExpressionFilter>(std::move(copy)));
	return FilterPushdownResult::PUSHED_FULLY;
}

} // namespace vellum
