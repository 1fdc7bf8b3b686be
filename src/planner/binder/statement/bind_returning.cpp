// RETURNING of a data-changing statement: the list bound over the target table's columns (and the
// virtual columns the statement offers) as a projection on top of the changing operator.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_index.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder/returning_binder.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

namespace vellum {

namespace {

void VerifyNotExcluded(const ParsedExpression &root) {
	ParsedExpressionIterator::VisitExpressionClass(root, ExpressionClass::COLUMN_REF, [](const ParsedExpression &node) {
		auto &colref = node.Cast<ColumnRefExpression>();
		if (colref.IsQualified() && colref.GetTableName() == "excluded") {
			throw NotImplementedException("'excluded' qualified columns are not supported in the RETURNING clause yet");
		}
	});
}

} // namespace

BoundStatement Binder::BindReturning(vector<unique_ptr<ParsedExpression>> returning_list, TableCatalogEntry &table,
                                     const std::string &alias, idx_t update_table_index,
                                     unique_ptr<LogicalOperator> child_operator,
                                     virtual_column_map_t virtual_columns) {
	// RETURNING sees the target table and nothing else of the statement
	auto binder = Binder::CreateBinder(context);
	vector<std::string> names;
	vector<LogicalType> types;
	vector<ColumnIndex> bound_columns;
	for (auto &column : table.GetColumns().Logical()) {
		names.push_back(column.Name());
		types.push_back(column.Type());
		if (!column.Generated()) {
			bound_columns.emplace_back(column.Logical().index);
		}
	}
	binder->bind_context.AddBaseTable(update_table_index, alias, names, types, bound_columns, table,
	                                  std::move(virtual_columns));
	ReturningBinder returning_binder(*binder, context);

	vector<unique_ptr<ParsedExpression>> expanded;
	binder->ExpandStarExpressions(returning_list, expanded);
	if (expanded.empty()) {
		throw BinderException("RETURNING list is empty!");
	}
	BoundStatement result;
	vector<unique_ptr<Expression>> projection_expressions;
	for (auto &expr : expanded) {
		VerifyNotExcluded(*expr);
		LogicalType result_type;
		auto bound = returning_binder.Bind(expr, &result_type);
		result.names.push_back(bound->GetName());
		result.types.push_back(result_type);
		projection_expressions.push_back(std::move(bound));
	}
	auto projection = make_uniq<LogicalProjection>(GenerateTableIndex(), std::move(projection_expressions));
	projection->AddChild(std::move(child_operator));
	result.plan = std::move(projection);

	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::QUERY_RESULT;
	return result;
}

} // namespace vellum
