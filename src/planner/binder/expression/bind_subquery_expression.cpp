// Subquery expressions: the query is bound once in a child binder, correlated columns that reach
// beyond the enclosing query move up, and the left side of IN/ANY is reconciled column by column.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_binder/bound_subquery_node.hpp"

namespace vellum {

BoundSubqueryNode::BoundSubqueryNode(shared_ptr<Binder> subquery_binder, unique_ptr<BoundQueryNode> bound_node,
                                     unique_ptr<SelectStatement> subquery)
    : QueryNode(QueryNodeType::BOUND_SUBQUERY_NODE), subquery_binder(std::move(subquery_binder)),
      bound_node(std::move(bound_node)), subquery(std::move(subquery)) {}

BoundSubqueryNode::~BoundSubqueryNode() = default;

const vector<unique_ptr<ParsedExpression>> &BoundSubqueryNode::GetSelectList() const {
	throw InternalException("Cannot get select list of bound subquery node");
}

std::string BoundSubqueryNode::ToString() const {
	throw InternalException("Cannot ToString bound subquery node");
}

unique_ptr<QueryNode> BoundSubqueryNode::Copy() const {
	throw InternalException("Cannot copy bound subquery node");
}

void BoundSubqueryNode::Serialize(Serializer &serializer) const {
	throw InternalException("Cannot serialize bound subquery node");
}

namespace {

//! The arguments of a row constructor on the left of IN/ANY, one per subquery column; nothing
//! when the left side is compared as a whole.
void ExtractSubqueryChildren(unique_ptr<Expression> &child, vector<unique_ptr<Expression>> &result,
                             const vector<LogicalType> &types) {
	if (!TypeIsUnnamedStruct(child->return_type)) {
		return;
	}
	if (child->expression_class != ExpressionClass::BOUND_FUNCTION) {
		return;
	}
	auto &function = child->Cast<BoundFunctionExpression>();
	if (function.function.name != "row") {
		return;
	}
	// (a, b) IN (SELECT (x, y)) compares the row with the one struct column
	if (types.size() == 1 && TypeIsUnnamedStruct(types[0]) && function.children.size() != types.size()) {
		return;
	}
	for (auto &argument : function.children) {
		result.push_back(std::move(argument));
	}
}

} // namespace

BindResult ExpressionBinder::BindExpression(SubqueryExpression &expr, idx_t depth) {
	if (expr.subquery->node->type != QueryNodeType::BOUND_SUBQUERY_NODE) {
		auto subquery_binder = Binder::CreateBinder(context, &binder);
		// a NULL column of the subquery keeps its type: the comparison decides what it becomes
		subquery_binder->SetCanContainNulls(true);
		auto bound_node = subquery_binder->BindNode(*expr.subquery->node);
		for (auto &correlated : subquery_binder->correlated_columns) {
			if (correlated.depth > 1) {
				// a column of a query further out: the enclosing query is correlated with it too
				auto info = correlated;
				info.depth--;
				binder.AddCorrelatedColumn(info);
			}
		}
		auto bound_subquery =
		    make_uniq<BoundSubqueryNode>(std::move(subquery_binder), std::move(bound_node), std::move(expr.subquery));
		expr.subquery = make_uniq<SelectStatement>(std::move(bound_subquery));
	}
	if (expr.child) {
		auto error = Bind(expr.child, depth);
		if (error.HasError()) {
			return BindResult(std::move(error));
		}
	}
	auto &bound_subquery = expr.subquery->node->Cast<BoundSubqueryNode>();
	auto &types = bound_subquery.bound_node->types;

	vector<unique_ptr<Expression>> compared;
	LogicalType return_type;
	if (expr.subquery_type == SubqueryType::EXISTS) {
		return_type = LogicalType(LogicalTypeId::BOOLEAN);
	} else {
		idx_t expected_columns = 1;
		if (expr.child) {
			auto &child = BoundExpression::GetExpression(*expr.child);
			ExtractSubqueryChildren(child, compared, types);
			if (compared.empty()) {
				compared.push_back(std::move(child));
			}
			expected_columns = compared.size();
		}
		if (types.size() != expected_columns) {
			throw BinderException(expr, "Subquery returns %zu columns - expected %d", types.size(),
			                      static_cast<int32_t>(expected_columns));
		}
		return_type = expr.subquery_type == SubqueryType::SCALAR ? types[0] : LogicalType(LogicalTypeId::BOOLEAN);
	}
	if (return_type.id() == LogicalTypeId::UNKNOWN) {
		return_type = LogicalType(LogicalTypeId::SQLNULL);
	}
	auto result = make_uniq<BoundSubqueryExpression>(return_type);
	if (expr.subquery_type == SubqueryType::ANY) {
		for (idx_t i = 0; i < compared.size(); i++) {
			auto argument_type = GetExpressionReturnType(*compared[i]);
			LogicalType compare_type;
			if (!LogicalType::TryGetMaxLogicalType(context, argument_type, types[i], compare_type)) {
				throw BinderException(
				    expr, "Cannot compare values of type %s and %s in IN/ANY/ALL clause - an explicit cast is required",
				    argument_type.ToString(), types[i].ToString());
			}
			result->child_types.push_back(types[i]);
			result->child_targets.push_back(compare_type);
			result->children.push_back(BoundCastExpression::AddCastToType(context, std::move(compared[i]), compare_type));
		}
	}
	result->binder = std::move(bound_subquery.subquery_binder);
	result->subquery = std::move(bound_subquery.bound_node);
	result->subquery_type = expr.subquery_type;
	result->comparison_type = expr.comparison_type;
	return BindResult(std::move(result));
}

} // namespace vellum
