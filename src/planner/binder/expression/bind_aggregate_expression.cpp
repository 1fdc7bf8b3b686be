// Aggregate calls in a SELECT list, HAVING or QUALIFY: the arguments, FILTER and ORDER BY keys
// bound with an aggregate binder, ordered-set calls rewritten into plain ones, the overload
// chosen, and the aggregate registered once in the node's aggregate list, where the clause reads
// its result through a column reference.

#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression_binder/aggregate_binder.hpp"
#include "vellum/planner/expression_binder/base_select_binder.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"

namespace vellum {

namespace {

struct OrderedSetInfo {
	//! 0: not an ordered-set call; 1: mode; 2: a quantile.
	idx_t argument_count = 0;
	bool negate_fractions = false;

	bool IsOrderedSet() const { return argument_count > 0; }
};

OrderedSetInfo GetOrderedSetInfo(ClientContext &context, FunctionExpression &aggregate) {
	OrderedSetInfo result;
	if (aggregate.order_bys->orders.size() != 1) {
		return result;
	}
	auto &name = aggregate.function_name;
	if (name == "mode") {
		result.argument_count = 1;
	} else if (name == "quantile_cont" || name == "quantile_disc") {
		result.argument_count = 2;
		auto order_type = DBConfig::ResolveOrder(context, aggregate.order_bys->orders[0].type);
		result.negate_fractions = order_type == OrderType::DESCENDING;
	}
	return result;
}

//! A constant fraction of an ordered-set call, range-checked and negated for descending order.
void RewriteFractions(ClientContext &context, unique_ptr<Expression> &fraction, bool negate) {
	if (!fraction->IsFoldable()) {
		return;
	}
	auto value = ExpressionExecutor::EvaluateScalar(context, *fraction);
	if (value.type().id() == LogicalTypeId::LIST) {
		auto &children = ListValue::GetChildren(value);
		if (children.empty()) {
			throw BinderException("Empty list in percentile not allowed");
		}
		vector<Value> negated;
		for (auto &child : children) {
			negated.push_back(NegatePercentileValue(child, negate));
		}
		fraction = make_uniq<BoundConstantExpression>(Value::LIST(negated));
	} else {
		fraction = make_uniq<BoundConstantExpression>(NegatePercentileValue(value, negate));
	}
}

template <class T>
T NarrowDecimal(hugeint_t value, const LogicalType &type) {
	T result;
	if (!Hugeint::TryCast(value, result)) {
		throw InvalidInputException(
		    "Type %s with value %s can't be cast because the value is out of range for the destination type %s",
		    "INT128", value.ToString(), type.ToString());
	}
	return result;
}

} // namespace

Value NegatePercentileValue(const Value &value, bool desc) {
	if (value.IsNull()) {
		return value;
	}
	auto fraction = value.GetValue<double>();
	if (fraction < 0 || fraction > 1) {
		throw BinderException("PERCENTILEs can only take parameters in the range [0, 1]");
	}
	if (!desc) {
		return value;
	}
	auto &type = value.type();
	if (type.id() != LogicalTypeId::DECIMAL) {
		return Value::DOUBLE(-fraction);
	}
	// stays a DECIMAL of the same width, scale and storage
	auto integral = IntegralValue::Get(value);
	hugeint_t negated = -integral;
	auto width = DecimalType::GetWidth(type);
	auto scale = DecimalType::GetScale(type);
	switch (type.InternalType()) {
	case PhysicalType::INT16:
		return Value::DECIMAL(NarrowDecimal<int16_t>(negated, type), width, scale);
	case PhysicalType::INT32:
		return Value::DECIMAL(NarrowDecimal<int32_t>(negated, type), width, scale);
	case PhysicalType::INT64:
		return Value::DECIMAL(NarrowDecimal<int64_t>(negated, type), width, scale);
	case PhysicalType::INT128:
		return Value::DECIMAL(negated, width, scale);
	default:
		throw InternalException("Unknown DECIMAL type");
	}
}

bool IsFunctionallyDependent(const unique_ptr<Expression> &expr, const vector<unique_ptr<Expression>> &deps) {
	if (expr->IsVolatile()) {
		return false;
	}
	if (expr->IsFoldable()) {
		return true;
	}
	for (auto &dep : deps) {
		if (expr->Equals(*dep)) {
			return true;
		}
	}
	bool has_children = false;
	bool all_dependent = true;
	ExpressionIterator::EnumerateChildren(*expr, [&](unique_ptr<Expression> &child) {
		has_children = true;
		if (!IsFunctionallyDependent(child, deps)) {
			all_dependent = false;
		}
	});
	return has_children && all_dependent;
}

BindResult BaseSelectBinder::BindAggregate(FunctionExpression &aggregate, AggregateFunctionCatalogEntry &function,
                                           idx_t depth) {
	bound_aggregate = true;
	AggregateBinder aggregate_binder(binder, context);
	ErrorData error;

	if (aggregate.filter) {
		aggregate_binder.BindChild(aggregate.filter, 0, error);
	}
	auto ordered_set = GetOrderedSetInfo(context, aggregate);
	for (idx_t i = 0; i < aggregate.children.size(); i++) {
		aggregate_binder.BindChild(aggregate.children[i], 0, error);
		if (i + 1 == aggregate.children.size() && !error.HasError() && ordered_set.IsOrderedSet()) {
			RewriteFractions(context, BoundExpression::GetExpression(*aggregate.children[i]),
			                 ordered_set.negate_fractions);
		}
	}
	for (auto &order : aggregate.order_bys->orders) {
		auto &order_expr = *order.expression;
		if (order_expr.type == ExpressionType::VALUE_CONSTANT) {
			auto &constant = order_expr.Cast<ConstantExpression>();
			if (!constant.value.type().IsIntegral()) {
				auto setting = DBConfig::GetSettingInternal(context, "order_by_non_integer_literal", "false");
				if (!setting.GetValue<bool>()) {
					throw BinderException(order_expr,
					                      "ORDER BY non-integer literal has no effect.\n* SET "
					                      "order_by_non_integer_literal=true to allow this behavior.\n\nPerhaps you "
					                      "misplaced ORDER BY; ORDER BY must appear after all regular arguments of "
					                      "the aggregate.");
				}
			}
		}
		aggregate_binder.BindChild(order.expression, 0, error);
	}

	if (error.HasError()) {
		if (aggregate_binder.bound_columns.empty()) {
			// no column of this query: the whole aggregate may belong to an enclosing one
			return BindResult(std::move(error));
		}
		// the aggregate belongs here; what failed must be correlated references
		auto retry = [&](unique_ptr<ParsedExpression> &slot) {
			if (!slot || slot->expression_class == ExpressionClass::BOUND_EXPRESSION) {
				return;
			}
			auto result = aggregate_binder.BindCorrelatedColumns(slot, error);
			if (result.HasError()) {
				result.error.Throw();
			}
			ExtractCorrelatedExpressions(binder, *BoundExpression::GetExpression(*slot));
		};
		for (auto &child : aggregate.children) {
			retry(child);
		}
		retry(aggregate.filter);
		for (auto &order : aggregate.order_bys->orders) {
			retry(order.expression);
		}
	} else if (depth > 0 && aggregate_binder.bound_columns.empty()) {
		return BindResult("Aggregate with only constant parameters has to be bound in the root subquery");
	}

	unique_ptr<Expression> bound_filter;
	if (aggregate.filter) {
		bound_filter = BoundCastExpression::AddCastToType(
		    context, std::move(BoundExpression::GetExpression(*aggregate.filter)), LogicalType::BOOLEAN);
	}

	vector<unique_ptr<Expression>> children;
	vector<LogicalType> types;
	if (ordered_set.IsOrderedSet()) {
		if (aggregate.children.size() < ordered_set.argument_count) {
			// WITHIN GROUP (ORDER BY x): the ordering key is the aggregated value
			auto &key = BoundExpression::GetExpression(*aggregate.order_bys->orders[0].expression);
			types.push_back(key->return_type);
			if (aggregate.function_name == "mode") {
				children.push_back(key->Copy());
			} else {
				children.push_back(std::move(key));
			}
		}
		if (aggregate.function_name != "mode") {
			aggregate.order_bys->orders.clear();
		}
	}
	for (auto &child : aggregate.children) {
		auto &bound = BoundExpression::GetExpression(*child);
		types.push_back(bound->return_type);
		children.push_back(std::move(bound));
	}

	FunctionBinder function_binder(binder);
	auto best_function = function_binder.BindFunction(function.name, function.functions, types, error);
	if (!best_function.IsValid()) {
		error.AddQueryLocation(aggregate);
		error.Throw();
	}
	auto bound_function = function.functions.GetFunctionByOffset(best_function.GetIndex());
	if (!bound_function.update && !bound_function.combine && !bound_function.finalize && bound_function.window) {
		throw BinderException(aggregate, "Function '%s' can only be used as a window function",
		                      bound_function.name);
	}

	unique_ptr<BoundOrderModifier> order_bys;
	if (!aggregate.order_bys->orders.empty()) {
		order_bys = make_uniq<BoundOrderModifier>();
		for (auto &order : aggregate.order_bys->orders) {
			auto order_expr = std::move(BoundExpression::GetExpression(*order.expression));
			PushCollation(context, order_expr, order_expr->return_type, CollationType::ALL_COLLATIONS);
			auto order_type = DBConfig::ResolveOrder(context, order.type);
			auto null_order = DBConfig::ResolveNullOrder(context, order_type, order.null_order);
			order_bys->orders.emplace_back(order_type, null_order, std::move(order_expr));
		}
	}
	if (aggregate.distinct && order_bys) {
		for (auto &order : order_bys->orders) {
			if (!IsFunctionallyDependent(order.expression, children)) {
				throw BinderException("In a DISTINCT aggregate, ORDER BY expressions must appear in the argument list");
			}
		}
	}

	auto aggregate_type = aggregate.distinct ? AggregateType::DISTINCT : AggregateType::NON_DISTINCT;
	auto bound_aggregate_expr = function_binder.BindAggregateFunction(bound_function, std::move(children),
	                                                                  std::move(bound_filter), aggregate_type);
	if (aggregate.export_state) {
		throw NotImplementedException("EXPORT_STATE of aggregates is not implemented yet");
	}
	bound_aggregate_expr->order_bys = std::move(order_bys);

	idx_t aggregate_index;
	auto entry = node.aggregate_map.find(*bound_aggregate_expr);
	if (entry != node.aggregate_map.end()) {
		aggregate_index = entry->second;
	} else {
		aggregate_index = node.aggregates.size();
		node.aggregate_map[*bound_aggregate_expr] = aggregate_index;
		node.aggregates.push_back(std::move(bound_aggregate_expr));
	}
	auto &registered = *node.aggregates[aggregate_index];
	auto name = aggregate.alias.empty() ? registered.ToString() : aggregate.alias;
	return BindResult(make_uniq<BoundColumnRefExpression>(std::move(name), registered.return_type,
	                                                      ColumnBinding(node.aggregate_index, aggregate_index), depth));
}

} // namespace vellum
