// VALUES lists: each row bound as INSERT values, the column types reconciled over all rows.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression_binder/insert_binder.hpp"
#include "vellum/planner/tableref/bound_expressionlistref.hpp"

namespace vellum {

unique_ptr<BoundTableRef> Binder::Bind(ExpressionListRef &ref) {
	auto result = make_uniq<BoundExpressionListRef>();
	result->types = ref.expected_types;
	result->names = ref.expected_names;
	auto prev_can_contain_nulls = CanContainNulls();
	{
		InsertBinder binder(*this, context);
		binder.target_type = LogicalType(LogicalTypeId::INVALID);
		for (auto &row : ref.values) {
			if (result->names.empty() && !row.empty()) {
				for (idx_t column = 0; column < row.size(); column++) {
					result->names.push_back("col" + std::to_string(column));
				}
			}
			// a NULL of a row keeps its type: the column type is decided over all rows below
			SetCanContainNulls(true);
			vector<unique_ptr<Expression>> bound_row;
			for (idx_t column = 0; column < row.size(); column++) {
				if (!result->types.empty()) {
					binder.target_type = result->types[column];
				}
				bound_row.push_back(binder.Bind(row[column]));
			}
			result->values.push_back(std::move(bound_row));
			SetCanContainNulls(prev_can_contain_nulls);
		}
	}
	if (ref.expected_types.empty() && !result->values.empty()) {
		auto &first_row = result->values[0];
		result->types.assign(first_row.size(), LogicalType(LogicalTypeId::SQLNULL));
		for (auto &row : result->values) {
			for (idx_t column = 0; column < row.size(); column++) {
				result->types[column] = LogicalType::MaxLogicalType(
				    context, result->types[column], ExpressionBinder::GetExpressionReturnType(*row[column]));
			}
		}
		for (auto &type : result->types) {
			type = LogicalType::NormalizeType(type);
		}
		for (auto &row : result->values) {
			for (idx_t column = 0; column < row.size(); column++) {
				row[column] = BoundCastExpression::AddCastToType(context, std::move(row[column]), result->types[column]);
			}
		}
	}
	result->bind_index = GenerateTableIndex();
	bind_context.AddGenericBinding(result->bind_index, ref.alias, result->names, result->types);
	return std::move(result);
}

} // namespace vellum
