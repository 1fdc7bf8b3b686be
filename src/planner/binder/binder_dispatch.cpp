// The three dispatchers of the binder: a statement, a query node or a table reference goes to
// the binding routine of its kind, a bound query node or table reference to its planning
// routine. The routines of each kind arrive with statement, query-node and table-reference
// binding; until then a kind that has a routine reports that its binding is not implemented.

#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/attach_statement.hpp"
#include "vellum/parser/statement/call_statement.hpp"
#include "vellum/parser/statement/detach_statement.hpp"
#include "vellum/parser/statement/execute_statement.hpp"
#include "vellum/parser/statement/load_statement.hpp"
#include "vellum/parser/statement/pragma_statement.hpp"
#include "vellum/parser/statement/prepare_statement.hpp"
#include "vellum/parser/statement/set_statement.hpp"
#include "vellum/parser/statement/transaction_statement.hpp"
#include "vellum/parser/statement/copy_statement.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/parser/statement/extension_statement.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/logical_plan_statement.hpp"
#include "vellum/parser/statement/relation_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator/logical_sample.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/bound_ref_wrapper.hpp"
#include "vellum/parser/tableref/column_data_ref.hpp"
#include "vellum/parser/tableref/delim_get_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/parser/tableref/show_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"
#include "vellum/planner/tableref/bound_column_data_ref.hpp"
#include "vellum/planner/tableref/bound_cteref.hpp"
#include "vellum/planner/tableref/bound_delimgetref.hpp"
#include "vellum/planner/tableref/bound_emptytableref.hpp"
#include "vellum/planner/tableref/bound_expressionlistref.hpp"
#include "vellum/planner/tableref/bound_joinref.hpp"
#include "vellum/planner/tableref/bound_subqueryref.hpp"
#include "vellum/planner/tableref/bound_table_function.hpp"

namespace vellum {

namespace {

//! The name of a table reference kind, or its number when it has none.
std::string TableRefTypeName(TableReferenceType type) {
	try {
		return EnumUtil::ToChars<TableReferenceType>(type);
	} catch (NotImplementedException &) {
		return std::to_string(static_cast<uint32_t>(type));
	}
}

[[noreturn]] void ThrowNotBuilt(const std::string &what) {
	throw NotImplementedException("Binding %s is not implemented yet", what);
}

} // namespace

BoundStatement Binder::Bind(SQLStatement &statement) {
	root_statement = &statement;
	switch (statement.type) {
	case StatementType::SELECT_STATEMENT:
		return Bind(statement.Cast<SelectStatement>());
	case StatementType::INSERT_STATEMENT:
		return BindWithCTE(statement.Cast<InsertStatement>());
	case StatementType::CREATE_STATEMENT:
		return Bind(statement.Cast<CreateStatement>());
	case StatementType::COPY_STATEMENT:
		return Bind(statement.Cast<CopyStatement>(), CopyToType::COPY_TO_FILE);
	case StatementType::EXPLAIN_STATEMENT:
		return Bind(statement.Cast<ExplainStatement>());
	case StatementType::CALL_STATEMENT:
		return Bind(statement.Cast<CallStatement>());
	case StatementType::RELATION_STATEMENT:
		return Bind(statement.Cast<RelationStatement>());
	case StatementType::EXTENSION_STATEMENT:
		return Bind(statement.Cast<ExtensionStatement>());
	case StatementType::LOGICAL_PLAN_STATEMENT:
		return Bind(statement.Cast<LogicalPlanStatement>());
	case StatementType::TRANSACTION_STATEMENT:
		return Bind(statement.Cast<TransactionStatement>());
	case StatementType::SET_STATEMENT:
		return Bind(statement.Cast<SetStatement>());
	case StatementType::PRAGMA_STATEMENT:
		return Bind(statement.Cast<PragmaStatement>());
	case StatementType::PREPARE_STATEMENT:
		return Bind(statement.Cast<PrepareStatement>());
	case StatementType::EXECUTE_STATEMENT:
		return Bind(statement.Cast<ExecuteStatement>());
	case StatementType::LOAD_STATEMENT:
		return Bind(statement.Cast<LoadStatement>());
	case StatementType::ATTACH_STATEMENT:
		return Bind(statement.Cast<AttachStatement>());
	case StatementType::DETACH_STATEMENT:
		return Bind(statement.Cast<DetachStatement>());
	case StatementType::UPDATE_STATEMENT:
	case StatementType::DELETE_STATEMENT:
	case StatementType::ALTER_STATEMENT:
	case StatementType::DROP_STATEMENT:
	case StatementType::EXPORT_STATEMENT:
	case StatementType::VACUUM_STATEMENT:
	case StatementType::COPY_DATABASE_STATEMENT:
	case StatementType::UPDATE_EXTENSIONS_STATEMENT:
	case StatementType::MERGE_INTO_STATEMENT:
		ThrowNotBuilt(StatementTypeToString(statement.type) + " statements");
	default:
		throw NotImplementedException("Unimplemented statement type \"%s\" for Bind",
		                              StatementTypeToString(statement.type));
	}
}

BoundStatement Binder::Bind(QueryNode &node) {
	auto bound_node = BindNode(node);
	BoundStatement result;
	result.names = bound_node->names;
	result.types = bound_node->types;
	result.plan = CreatePlan(*bound_node);
	return result;
}

unique_ptr<BoundQueryNode> Binder::BindNode(QueryNode &node) {
	// the node's WITH clause is visible while it binds
	AddCTEMap(node.cte_map);
	switch (node.type) {
	case QueryNodeType::SELECT_NODE:
		return BindNode(node.Cast<SelectNode>());
	case QueryNodeType::SET_OPERATION_NODE:
		ThrowNotBuilt("set operation nodes");
	case QueryNodeType::RECURSIVE_CTE_NODE:
		ThrowNotBuilt("recursive CTE nodes");
	case QueryNodeType::CTE_NODE:
		ThrowNotBuilt("CTE nodes");
	default:
		throw InternalException("Failed to cast query node to type - query node type mismatch");
	}
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundQueryNode &node) {
	switch (node.type) {
	case QueryNodeType::SELECT_NODE:
		return CreatePlan(node.Cast<BoundSelectNode>());
	case QueryNodeType::SET_OPERATION_NODE:
	case QueryNodeType::RECURSIVE_CTE_NODE:
	case QueryNodeType::CTE_NODE:
		throw NotImplementedException("Planning %s is not implemented yet",
		                              EnumUtil::ToChars<QueryNodeType>(node.type));
	default:
		throw InternalException("Unsupported bound query node type");
	}
}

unique_ptr<BoundTableRef> Binder::Bind(TableRef &ref) {
	unique_ptr<BoundTableRef> result;
	switch (ref.type) {
	case TableReferenceType::BASE_TABLE:
		result = Bind(ref.Cast<BaseTableRef>());
		break;
	case TableReferenceType::SUBQUERY:
		result = Bind(ref.Cast<SubqueryRef>());
		break;
	case TableReferenceType::JOIN:
		result = Bind(ref.Cast<JoinRef>());
		break;
	case TableReferenceType::EXPRESSION_LIST:
		result = Bind(ref.Cast<ExpressionListRef>());
		break;
	case TableReferenceType::EMPTY:
		result = Bind(ref.Cast<EmptyTableRef>());
		break;
	case TableReferenceType::COLUMN_DATA:
		result = Bind(ref.Cast<ColumnDataRef>());
		break;
	case TableReferenceType::DELIM_GET:
		result = Bind(ref.Cast<DelimGetRef>());
		break;
	case TableReferenceType::BOUND_TABLE_REF:
		result = Bind(ref.Cast<BoundRefWrapper>());
		break;
	case TableReferenceType::SHOW_REF:
		result = Bind(ref.Cast<ShowRef>());
		break;
	case TableReferenceType::TABLE_FUNCTION:
		result = Bind(ref.Cast<TableFunctionRef>());
		break;
	case TableReferenceType::PIVOT:
		ThrowNotBuilt(TableRefTypeName(ref.type) + " table references");
	default:
		throw InternalException("Unknown table ref type (%s)", TableRefTypeName(ref.type));
	}
	result->sample = std::move(ref.sample);
	return result;
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundTableRef &ref) {
	unique_ptr<LogicalOperator> root;
	switch (ref.type) {
	case TableReferenceType::BASE_TABLE:
		root = CreatePlan(ref.Cast<BoundBaseTableRef>());
		break;
	case TableReferenceType::SUBQUERY:
		root = CreatePlan(ref.Cast<BoundSubqueryRef>());
		break;
	case TableReferenceType::JOIN:
		root = CreatePlan(ref.Cast<BoundJoinRef>());
		break;
	case TableReferenceType::EXPRESSION_LIST:
		root = CreatePlan(ref.Cast<BoundExpressionListRef>());
		break;
	case TableReferenceType::CTE:
		root = CreatePlan(ref.Cast<BoundCTERef>());
		break;
	case TableReferenceType::EMPTY:
		root = CreatePlan(ref.Cast<BoundEmptyTableRef>());
		break;
	case TableReferenceType::COLUMN_DATA:
		root = CreatePlan(ref.Cast<BoundColumnDataRef>());
		break;
	case TableReferenceType::DELIM_GET:
		root = CreatePlan(ref.Cast<BoundDelimGetRef>());
		break;
	case TableReferenceType::TABLE_FUNCTION:
		root = CreatePlan(ref.Cast<BoundTableFunction>());
		break;
	case TableReferenceType::PIVOT:
		throw NotImplementedException("Planning %s table references is not implemented yet",
		                              TableRefTypeName(ref.type));
	default:
		throw InternalException("Unsupported bound table ref type (%s)", TableRefTypeName(ref.type));
	}
	if (ref.sample) {
		root = make_uniq<LogicalSample>(std::move(ref.sample), std::move(root));
	}
	return root;
}

} // namespace vellum
