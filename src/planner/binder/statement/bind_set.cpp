#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/set_statement.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"
#include "vellum/planner/operator/logical_set.hpp"

namespace vellum {

BoundStatement Binder::Bind(SetStatement &stmt) {
	switch (stmt.set_type) {
	case SetType::SET:
		return Bind(stmt.Cast<SetVariableStatement>());
	case SetType::RESET:
		return Bind(stmt.Cast<ResetVariableStatement>());
	default:
		throw NotImplementedException("Type not implemented for SetType");
	}
}

BoundStatement Binder::Bind(SetVariableStatement &stmt) {
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};

	Value value(LogicalType::SQLNULL);
	unique_ptr<LogicalOperator> child;
	if (stmt.scope == SetScope::VARIABLE) {
		// the value of a user variable may be any query result: SELECT value
		auto select = make_uniq<SelectNode>();
		select->select_list.push_back(std::move(stmt.value));
		select->from_table = make_uniq<EmptyTableRef>();
		auto query = Bind(*select);
		if (query.types.size() > 1) {
			throw BinderException("SET variable expected a single input");
		}
		child = std::move(query.plan);
	} else {
		ConstantBinder constant_binder(*this, context, "SET value");
		auto bound_value = constant_binder.Bind(stmt.value);
		if (bound_value->HasParameter()) {
			throw NotImplementedException("SET statements cannot have parameters");
		}
		value = ExpressionExecutor::EvaluateScalar(context, *bound_value, true);
	}
	auto set = make_uniq<LogicalSet>(stmt.name, std::move(value), stmt.scope);
	if (child) {
		set->children.push_back(std::move(child));
	}
	result.plan = std::move(set);
	GetStatementProperties().return_type = StatementReturnType::NOTHING;
	return result;
}

BoundStatement Binder::Bind(ResetVariableStatement &stmt) {
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = make_uniq<LogicalReset>(stmt.name, stmt.scope);
	GetStatementProperties().return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace vellum
