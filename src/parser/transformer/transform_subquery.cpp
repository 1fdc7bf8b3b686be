#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

//! Column references in a sort key of a set operation name its output columns,
//! which have no table: keep only their last names.
void RemoveOrderQualificationRecursive(unique_ptr<ParsedExpression> &expr) {
	if (!expr) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	ParsedExpressionIterator::VisitExpressionClassMutable(expr, ExpressionClass::COLUMN_REF,
	                                                      [](unique_ptr<ParsedExpression> &child) {
		                                                      auto &column = child->Cast<ColumnRefExpression>();
		                                                      if (column.column_names.size() > 1) {
			                                                      column.column_names = {column.column_names.back()};
		                                                      }
	                                                      });
}

//! ARRAY(subquery): an aggregate of the subquery's single column, an empty list
//! rather than NULL when the subquery returns no rows.
unique_ptr<SelectStatement> RewriteArraySubquery(unique_ptr<SelectStatement> subquery, SubqueryExpression &result) {
	auto &node = *subquery->node;
	bool is_select = node.type == QueryNodeType::SELECT_NODE;
	unique_ptr<ParsedExpression> argument;
	if (is_select) {
		auto &select = node.Cast<SelectNode>();
		if (select.select_list.size() != 1) {
			throw BinderException(result, "Subquery returns %zu columns - expected 1", select.select_list.size());
		}
		argument = make_uniq<PositionalReferenceExpression>(1);
	} else {
		auto star = make_uniq<StarExpression>();
		star->columns = true;
		argument = std::move(star);
	}
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(std::move(argument));
	auto aggregate = make_uniq<FunctionExpression>("array_agg", std::move(children));
	for (auto &modifier : node.modifiers) {
		if (modifier->type != ResultModifierType::ORDER_MODIFIER) {
			continue;
		}
		auto order = unique_ptr_cast<OrderModifier, ResultModifier>(modifier->Copy());
		idx_t next_index = 1;
		for (auto &order_node : order->orders) {
			auto &sort = order_node.expression;
			if (!sort) {
				throw InternalException("Attempted to dereference unique_ptr that is NULL!");
			}
			if (sort->type == ExpressionType::VALUE_CONSTANT) {
				// ORDER BY 2 means the second column
				Value index;
				if (sort->Cast<ConstantExpression>().value.DefaultTryCastAs(LogicalType::BIGINT, index, nullptr)) {
					auto position = index.GetValue<int64_t>();
					sort = make_uniq<PositionalReferenceExpression>(position < 0 ? DConstants::INVALID_INDEX
					                                                             : static_cast<idx_t>(position));
				}
			} else if (is_select) {
				// other sort keys join the select list under a name of their own
				auto alias = "__array_internal_idx_" + std::to_string(next_index++);
				sort->alias = alias;
				node.Cast<SelectNode>().select_list.push_back(std::move(sort));
				sort = make_uniq<ColumnRefExpression>(alias);
			} else {
				RemoveOrderQualificationRecursive(sort);
			}
		}
		aggregate->order_bys = std::move(order);
		break;
	}
	auto case_expression = make_uniq<CaseExpression>();
	CaseCheck check;
	check.when_expr = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_IS_NULL, aggregate->Copy());
	check.then_expr = make_uniq<FunctionExpression>("list_value", vector<unique_ptr<ParsedExpression>>());
	case_expression->case_checks.push_back(std::move(check));
	case_expression->else_expr = std::move(aggregate);

	auto outer = make_uniq<SelectNode>();
	outer->select_list.push_back(std::move(case_expression));
	outer->from_table = make_uniq<SubqueryRef>(std::move(subquery), std::string());
	auto statement = make_uniq<SelectStatement>();
	statement->node = std::move(outer);
	return statement;
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformSubquery(PNSubLink &node) {
	auto result = make_uniq<SubqueryExpression>();
	auto subquery = TransformSelectStmt(*node.subquery);
	SetQueryLocation(*result, node.location);
	switch (node.sublink_type) {
	case SUBLINK_KIND_EXISTS:
		result->subquery_type = SubqueryType::EXISTS;
		result->subquery = std::move(subquery);
		return std::move(result);
	case SUBLINK_KIND_ANY:
	case SUBLINK_KIND_ALL: {
		result->subquery = std::move(subquery);
		result->subquery_type = SubqueryType::ANY;
		result->child = TransformExpression(*node.test_expression);
		if (node.operator_name) {
			auto head = list_head(node.operator_name);
			if (!head->data) {
				throw InternalException("Attempting to dereference an optional pointer that is not set");
			}
			result->comparison_type = OperatorToExpressionType(ValueText(head->data));
		} else {
			// x IN (subquery)
			result->comparison_type = ExpressionType::COMPARE_EQUAL;
		}
		if (result->comparison_type < ExpressionType::COMPARE_EQUAL ||
		    result->comparison_type > ExpressionType::COMPARE_GREATERTHANOREQUALTO) {
			throw ParserException("ANY and ALL operators require one of =,<>,>,<,>=,<= comparisons!");
		}
		if (node.sublink_type == SUBLINK_KIND_ANY) {
			return std::move(result);
		}
		// x op ALL (q) is NOT (x negated-op ANY (q))
		result->comparison_type = NegateComparisonExpression(result->comparison_type);
		return make_uniq<OperatorExpression>(ExpressionType::OPERATOR_NOT, std::move(result));
	}
	case SUBLINK_KIND_SCALAR:
		result->subquery_type = SubqueryType::SCALAR;
		result->subquery = std::move(subquery);
		return std::move(result);
	case SUBLINK_KIND_ARRAY:
		result->subquery_type = SubqueryType::SCALAR;
		result->subquery = RewriteArraySubquery(std::move(subquery), *result);
		return std::move(result);
	default:
		throw NotImplementedException("Subquery of type %d not implemented\n", static_cast<int>(node.sublink_type));
	}
}

unique_ptr<ParsedExpression> Transformer::TransformArrayAccess(PNAIndirection &node) {
	auto result = TransformExpression(*node.arg);
	idx_t handled = 0;
	for (auto cell = list_head(node.indirection); cell; cell = cell->next) {
		if (!cell->data) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		auto &element = *static_cast<PNNode *>(cell->data);
		switch (element.type) {
		case TAIndices: {
			auto &indices = reinterpret_cast<PNAIndices &>(element);
			vector<unique_ptr<ParsedExpression>> children;
			children.push_back(std::move(result));
			if (!indices.is_slice) {
				children.push_back(TransformExpression(optional_ptr<PNNode>(indices.upper)));
				result = make_uniq<OperatorExpression>(ExpressionType::ARRAY_EXTRACT, std::move(children));
				break;
			}
			// an absent bound is an empty list
			auto empty_bound = [] {
				return make_uniq<ConstantExpression>(Value::LIST(LogicalType::INTEGER, vector<Value>()));
			};
			children.push_back(indices.lower ? TransformExpression(*indices.lower) : empty_bound());
			children.push_back(indices.upper ? TransformExpression(*indices.upper) : empty_bound());
			if (indices.step) {
				children.push_back(TransformExpression(*indices.step));
			}
			result = make_uniq<OperatorExpression>(ExpressionType::ARRAY_SLICE, std::move(children));
			break;
		}
		case T_String: {
			vector<unique_ptr<ParsedExpression>> children;
			children.push_back(std::move(result));
			children.push_back(TransformValue(reinterpret_cast<PNValue &>(element)));
			result = make_uniq<OperatorExpression>(ExpressionType::STRUCT_EXTRACT, std::move(children));
			break;
		}
		case T_FuncCall: {
			// x.f(args) is f(x, args)
			auto call = TransformFuncCall(reinterpret_cast<PNFuncCall &>(element));
			if (call->type != ExpressionType::FUNCTION) {
				throw ParserException("%s.%s() call must be a function", result->ToString(), call->ToString());
			}
			auto &function = call->Cast<FunctionExpression>();
			function.children.insert(function.children.begin(), std::move(result));
			result = std::move(call);
			break;
		}
		default:
			throw NotImplementedException("Unimplemented subscript type");
		}
		handled++;
		StackCheck(handled);
	}
	return result;
}

} // namespace vellum
