#include "vellum/planner/expression_binder/order_binder.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"

#include <limits>

namespace vellum {

namespace {

const char *const DEFAULT_COMPONENT = "ORDER BY";

unique_ptr<Expression> OutputColumnReference(const ParsedExpression &expr, idx_t index,
                                             const std::string &collation = std::string()) {
	child_list_t<Value> fields;
	fields.emplace_back("index", Value::UBIGINT(index));
	if (!collation.empty()) {
		fields.emplace_back("collation", Value(collation));
	}
	auto result = make_uniq<BoundConstantExpression>(Value::STRUCT(std::move(fields)));
	result->alias = expr.alias;
	result->query_location = expr.query_location;
	return std::move(result);
}

} // namespace

OrderBinder::OrderBinder(vector<reference<Binder>> binders_p, SelectBindState &bind_state_p)
    : binders(std::move(binders_p)), bind_state(bind_state_p), component_name(DEFAULT_COMPONENT) {}

OrderBinder::OrderBinder(vector<reference<Binder>> binders_p, SelectNode &node, SelectBindState &bind_state_p)
    : binders(std::move(binders_p)), extra_list(&node.select_list), bind_state(bind_state_p),
      component_name(DEFAULT_COMPONENT) {}

void OrderBinder::SetQueryComponent(std::string component) {
	component_name = component.empty() ? DEFAULT_COMPONENT : std::move(component);
}

idx_t OrderBinder::TryGetProjectionReference(ParsedExpression &expr) const {
	switch (expr.GetExpressionClass()) {
	case ExpressionClass::CONSTANT: {
		auto &constant = expr.Cast<ConstantExpression>();
		if (!constant.value.type().IsIntegral()) {
			auto allow = DBConfig::GetSettingInternal(binders[0].get().context, "order_by_non_integer_literal", "false");
			if (!allow.DefaultCastAs(LogicalType::BOOLEAN).GetValue<bool>()) {
				throw BinderException(expr,
				                      "%s non-integer literal has no effect.\n* SET order_by_non_integer_literal=true "
				                      "to allow this behavior.",
				                      component_name);
			}
			return DConstants::INVALID_INDEX;
		}
		// positions count from 1; anything below is out of range, reported by the caller
		auto position = constant.value.GetValue<int64_t>();
		if (position < 1) {
			return static_cast<idx_t>(std::numeric_limits<int64_t>::max());
		}
		return static_cast<idx_t>(position - 1);
	}
	case ExpressionClass::COLUMN_REF: {
		auto &colref = expr.Cast<ColumnRefExpression>();
		if (colref.IsQualified()) {
			return DConstants::INVALID_INDEX;
		}
		auto entry = bind_state.alias_positions.find(colref.GetColumnName());
		if (entry == bind_state.alias_positions.end()) {
			return DConstants::INVALID_INDEX;
		}
		return entry->second;
	}
	case ExpressionClass::POSITIONAL_REFERENCE:
		return expr.Cast<PositionalReferenceExpression>().index - 1;
	default:
		return DConstants::INVALID_INDEX;
	}
}

unique_ptr<Expression> OrderBinder::CreateProjectionReference(ParsedExpression &expr, idx_t index) {
	std::string alias;
	if (extra_list && index < extra_list->size()) {
		alias = (*extra_list)[index]->ToString();
	} else if (!expr.alias.empty()) {
		alias = expr.alias;
	}
	auto result = make_uniq<BoundConstantExpression>(Value::UBIGINT(index));
	result->alias = std::move(alias);
	result->query_location = expr.query_location;
	return std::move(result);
}

unique_ptr<Expression> OrderBinder::BindConstant(ParsedExpression &expr) {
	auto index = TryGetProjectionReference(expr);
	if (index == DConstants::INVALID_INDEX) {
		return nullptr;
	}
	return OutputColumnReference(expr, index);
}

unique_ptr<Expression> OrderBinder::CreateExtraReference(unique_ptr<ParsedExpression> expr) {
	if (!extra_list) {
		throw InternalException("CreateExtraReference called without extra_list");
	}
	auto index = extra_list->size();
	bind_state.expression_positions[*expr] = index;
	auto result = CreateProjectionReference(*expr, index);
	extra_list->push_back(std::move(expr));
	return result;
}

unique_ptr<Expression> OrderBinder::Bind(unique_ptr<ParsedExpression> expr) {
	switch (expr->GetExpressionClass()) {
	case ExpressionClass::CONSTANT:
		return BindConstant(*expr);
	case ExpressionClass::COLUMN_REF:
	case ExpressionClass::POSITIONAL_REFERENCE: {
		auto index = TryGetProjectionReference(*expr);
		if (index != DConstants::INVALID_INDEX) {
			return CreateProjectionReference(*expr, index);
		}
		break;
	}
	case ExpressionClass::PARAMETER:
		throw ParameterNotAllowedException("Parameter not supported in %s clause", component_name);
	case ExpressionClass::COLLATE: {
		auto &collate = expr->Cast<CollateExpression>();
		auto index = TryGetProjectionReference(*collate.child);
		if (index != DConstants::INVALID_INDEX) {
			return OutputColumnReference(*expr, index, collate.collation);
		}
		break;
	}
	default:
		break;
	}
	// a general term: found among the select-list entries, or appended to them
	for (auto &binder : binders) {
		ExpressionBinder::QualifyColumnNames(binder.get(), expr);
	}
	auto entry = bind_state.expression_positions.find(*expr);
	if (entry != bind_state.expression_positions.end()) {
		if (entry->second == DConstants::INVALID_INDEX) {
			throw BinderException("Ambiguous reference to column");
		}
		return CreateProjectionReference(*expr, entry->second);
	}
	if (!extra_list) {
		throw BinderException("Could not ORDER BY column \"%s\": add the expression/function to every SELECT, or move "
		                      "the UNION into a FROM clause.",
		                      expr->ToString());
	}
	return CreateExtraReference(std::move(expr));
}

} // namespace vellum
