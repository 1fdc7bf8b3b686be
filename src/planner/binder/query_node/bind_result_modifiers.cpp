// Binding of ORDER BY, DISTINCT and LIMIT in two halves around the select list: placeholders for
// select-list positions first, column references of the node's output once the list is final.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_binder/order_binder.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"

#include <limits>

namespace vellum {

namespace {

//! ORDER BY * without EXCLUDE, REPLACE or a COLUMNS expression.
bool IsOrderByAll(const OrderModifier &order) {
	if (order.orders.size() != 1 || order.orders[0].expression->GetExpressionClass() != ExpressionClass::STAR) {
		return false;
	}
	auto &star = order.orders[0].expression->Cast<StarExpression>();
	return star.exclude_list.empty() && star.replace_list.empty() && !star.expr;
}

unique_ptr<Expression> CreateOrderExpression(unique_ptr<Expression> expr, const vector<std::string> &names,
                                             const vector<LogicalType> &types, idx_t table_index, idx_t index) {
	if (index >= types.size()) {
		throw BinderException(*expr, "ORDER term out of range - should be between 1 and %lld",
		                      static_cast<int64_t>(types.size()));
	}
	auto result = make_uniq<BoundColumnRefExpression>(std::move(expr->alias), types[index],
	                                                  ColumnBinding(table_index, index));
	if (result->alias.empty() && index < names.size()) {
		result->alias = names[index];
	}
	return std::move(result);
}

//! The column reference a placeholder stands for; null for the ORDER BY ALL marker.
unique_ptr<Expression> FinalizeBindOrderExpression(unique_ptr<Expression> expr, idx_t table_index,
                                                   const vector<std::string> &names, const vector<LogicalType> &types,
                                                   const SelectBindState &bind_state) {
	auto &value = expr->Cast<BoundConstantExpression>().value;
	switch (value.type().id()) {
	case LogicalTypeId::UBIGINT: {
		// a select-list position: entries expanded into several columns move the ones after them
		auto index = bind_state.GetFinalIndex(UBigIntValue::Get(value));
		return CreateOrderExpression(std::move(expr), names, types, table_index, index);
	}
	case LogicalTypeId::VARCHAR:
		return nullptr;
	case LogicalTypeId::STRUCT: {
		auto &children = StructValue::GetChildren(value);
		if (children.size() > 2) {
			throw InternalException("Expected one or two children: index and optional collation");
		}
		auto index = UBigIntValue::Get(children[0]);
		std::string collation;
		if (children.size() == 2) {
			collation = StringValue::Get(children[1]);
		}
		auto result = CreateOrderExpression(std::move(expr), names, types, table_index, index);
		if (!collation.empty()) {
			if (types[index].id() != LogicalTypeId::VARCHAR) {
				throw BinderException(*result, "COLLATE can only be applied to varchar columns");
			}
			result->return_type = LogicalType::VARCHAR_COLLATION(std::move(collation));
		}
		return result;
	}
	default:
		throw InternalException("Unknown type in FinalizeBindOrderExpression");
	}
}

//! A LIMIT/OFFSET expression that reads a select-list entry takes the entry's type.
void AssignReturnType(unique_ptr<Expression> &expr, idx_t table_index, const vector<std::string> &names,
                      const vector<LogicalType> &types, const SelectBindState &bind_state) {
	if (!expr) {
		return;
	}
	if (expr->type == ExpressionType::VALUE_CONSTANT) {
		expr = FinalizeBindOrderExpression(std::move(expr), table_index, names, types, bind_state);
	}
	if (expr->type != ExpressionType::BOUND_COLUMN_REF) {
		return;
	}
	auto &column = expr->Cast<BoundColumnRefExpression>();
	column.return_type = types[column.binding.column_index];
}

} // namespace

unique_ptr<Expression> Binder::BindOrderExpression(OrderBinder &order_binder, unique_ptr<ParsedExpression> expr) {
	return order_binder.Bind(std::move(expr));
}

BoundLimitNode Binder::BindLimitValue(OrderBinder &order_binder, unique_ptr<ParsedExpression> limit_val,
                                      bool is_percentage, bool is_offset) {
	auto limit_binder = Binder::CreateBinder(context, this);
	ExpressionBinder expression_binder(*limit_binder, context);
	auto target_type = is_percentage ? LogicalType::DOUBLE : LogicalType::BIGINT;
	expression_binder.target_type = target_type;
	auto original = limit_val->Copy();
	auto expr = expression_binder.Bind(limit_val);
	if (expr->HasSubquery()) {
		// a subquery is planned as an extra select-list entry that the limit reads
		if (!order_binder.HasExtraList()) {
			throw BinderException("Subquery in LIMIT/OFFSET not supported in set operation");
		}
		auto reference = order_binder.CreateExtraReference(std::move(original));
		return is_percentage ? BoundLimitNode::ExpressionPercentage(std::move(reference))
		                     : BoundLimitNode::ExpressionValue(std::move(reference));
	}
	if (expr->IsFoldable()) {
		auto value = ExpressionExecutor::EvaluateScalar(context, *expr).CastAs(context, target_type);
		if (is_percentage) {
			double percentage = value.IsNull() ? 100 : value.GetValue<double>();
			if (Value::IsNan(percentage) || percentage < 0 || percentage > 100) {
				throw OutOfRangeException(std::string("Limit percent out of range, should be between 0% and 100%"));
			}
			return BoundLimitNode::ConstantPercentage(percentage);
		}
		if (value.IsNull()) {
			// no limit, no offset
			return BoundLimitNode::ConstantValue(is_offset ? 0 : std::numeric_limits<int64_t>::max());
		}
		auto count = value.GetValue<int64_t>();
		if (count < 0) {
			throw BinderException(*expr, "LIMIT/OFFSET cannot be negative");
		}
		return BoundLimitNode::ConstantValue(count);
	}
	if (!limit_binder->correlated_columns.empty()) {
		throw BinderException("Correlated columns not supported in LIMIT/OFFSET");
	}
	return is_percentage ? BoundLimitNode::ExpressionPercentage(std::move(expr))
	                     : BoundLimitNode::ExpressionValue(std::move(expr));
}

unique_ptr<BoundResultModifier> Binder::BindLimit(OrderBinder &order_binder, LimitModifier &limit_mod) {
	auto result = make_uniq<BoundLimitModifier>();
	if (limit_mod.limit) {
		result->limit_val = BindLimitValue(order_binder, std::move(limit_mod.limit), false, false);
	}
	if (limit_mod.offset) {
		result->offset_val = BindLimitValue(order_binder, std::move(limit_mod.offset), false, true);
	}
	return std::move(result);
}

unique_ptr<BoundResultModifier> Binder::BindLimitPercent(OrderBinder &order_binder, LimitPercentModifier &limit_mod) {
	auto result = make_uniq<BoundLimitModifier>();
	if (limit_mod.limit) {
		result->limit_val = BindLimitValue(order_binder, std::move(limit_mod.limit), true, false);
	}
	if (limit_mod.offset) {
		result->offset_val = BindLimitValue(order_binder, std::move(limit_mod.offset), false, true);
	}
	return std::move(result);
}

void Binder::PrepareModifiers(OrderBinder &order_binder, QueryNode &statement, BoundQueryNode &result) {
	for (auto &modifier : statement.modifiers) {
		unique_ptr<BoundResultModifier> bound_modifier;
		switch (modifier->type) {
		case ResultModifierType::DISTINCT_MODIFIER: {
			auto &distinct = modifier->Cast<DistinctModifier>();
			auto bound_distinct = make_uniq<BoundDistinctModifier>();
			bound_distinct->distinct_type =
			    distinct.distinct_on_targets.empty() ? DistinctType::DISTINCT : DistinctType::DISTINCT_ON;
			if (distinct.distinct_on_targets.empty()) {
				// DISTINCT is DISTINCT ON every result column
				for (idx_t i = 0; i < result.names.size(); i++) {
					distinct.distinct_on_targets.push_back(
					    make_uniq<ConstantExpression>(Value::INTEGER(static_cast<int32_t>(i + 1))));
				}
			}
			order_binder.SetQueryComponent("DISTINCT ON");
			for (auto &target : distinct.distinct_on_targets) {
				auto expr = BindOrderExpression(order_binder, target->Copy());
				if (expr) {
					bound_distinct->target_distincts.push_back(std::move(expr));
				}
			}
			order_binder.SetQueryComponent();
			bound_modifier = std::move(bound_distinct);
			break;
		}
		case ResultModifierType::ORDER_MODIFIER: {
			auto &order = modifier->Cast<OrderModifier>();
			auto bound_order = make_uniq<BoundOrderModifier>();
			if (IsOrderByAll(order)) {
				auto type = DBConfig::ResolveOrder(context, order.orders[0].type);
				auto null_order = DBConfig::ResolveNullOrder(context, type, order.orders[0].null_order);
				bound_order->orders.emplace_back(type, null_order, make_uniq<BoundConstantExpression>(Value("ALL")));
				bound_modifier = std::move(bound_order);
				break;
			}
			for (auto &order_node : order.orders) {
				vector<unique_ptr<ParsedExpression>> order_list;
				order_binder.GetBinders()[0].get().ExpandStarExpression(std::move(order_node.expression), order_list);
				auto type = DBConfig::ResolveOrder(context, order_node.type);
				auto null_order = DBConfig::ResolveNullOrder(context, type, order_node.null_order);
				for (auto &order_expr : order_list) {
					auto bound_expr = BindOrderExpression(order_binder, std::move(order_expr));
					if (bound_expr) {
						bound_order->orders.emplace_back(type, null_order, std::move(bound_expr));
					}
				}
			}
			if (!bound_order->orders.empty()) {
				bound_modifier = std::move(bound_order);
			}
			break;
		}
		case ResultModifierType::LIMIT_MODIFIER:
			bound_modifier = BindLimit(order_binder, modifier->Cast<LimitModifier>());
			break;
		case ResultModifierType::LIMIT_PERCENT_MODIFIER:
			bound_modifier = BindLimitPercent(order_binder, modifier->Cast<LimitPercentModifier>());
			break;
		default:
			throw InternalException("Unsupported result modifier");
		}
		if (bound_modifier) {
			result.modifiers.push_back(std::move(bound_modifier));
		}
	}
}

void Binder::BindModifiers(BoundQueryNode &result, idx_t table_index, const vector<std::string> &names,
                           const vector<LogicalType> &types, const SelectBindState &bind_state) {
	for (auto &modifier : result.modifiers) {
		switch (modifier->type) {
		case ResultModifierType::DISTINCT_MODIFIER: {
			auto &distinct = modifier->Cast<BoundDistinctModifier>();
			for (auto &target : distinct.target_distincts) {
				target = FinalizeBindOrderExpression(std::move(target), table_index, names, types, bind_state);
				if (!target) {
					throw InternalException("DISTINCT ON ORDER BY ALL not supported");
				}
			}
			for (auto &target : distinct.target_distincts) {
				ExpressionBinder::PushCollation(context, target, target->return_type);
			}
			break;
		}
		case ResultModifierType::LIMIT_MODIFIER: {
			auto &limit = modifier->Cast<BoundLimitModifier>();
			AssignReturnType(limit.limit_val.GetExpression(), table_index, names, types, bind_state);
			AssignReturnType(limit.offset_val.GetExpression(), table_index, names, types, bind_state);
			break;
		}
		case ResultModifierType::ORDER_MODIFIER: {
			auto &order = modifier->Cast<BoundOrderModifier>();
			bool order_by_all = false;
			for (auto &order_node : order.orders) {
				order_node.expression =
				    FinalizeBindOrderExpression(std::move(order_node.expression), table_index, names, types, bind_state);
				order_by_all = order_by_all || !order_node.expression;
			}
			if (order_by_all) {
				auto type = order.orders[0].type;
				auto null_order = order.orders[0].null_order;
				order.orders.clear();
				for (idx_t i = 0; i < types.size(); i++) {
					auto expr = make_uniq<BoundColumnRefExpression>(types[i], ColumnBinding(table_index, i));
					if (i < names.size()) {
						expr->alias = names[i];
					}
					order.orders.emplace_back(type, null_order, std::move(expr));
				}
			}
			for (auto &order_node : order.orders) {
				auto &expr = order_node.expression;
				ExpressionBinder::PushCollation(context, expr, expr->return_type);
			}
			break;
		}
		default:
			break;
		}
	}
}

} // namespace vellum
