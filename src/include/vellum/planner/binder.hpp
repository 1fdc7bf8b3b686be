#pragma once

#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/column_positions.hpp"
#include "vellum/common/enums/copy_to_type.hpp"
#include "vellum/common/index_vector.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/planner/bind_context.hpp"
#include "vellum/planner/bound_statement.hpp"
#include "vellum/planner/correlated_columns.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

class AtClause;
class BaseTableRef;
class BoundAtClause;
class BoundBaseTableRef;
class BoundColumnDataRef;
class BoundConstraint;
class CallStatement;
class AttachStatement;
class DetachStatement;
class ExecuteStatement;
class LoadStatement;
class PragmaStatement;
class PrepareStatement;
class ResetVariableStatement;
class SetStatement;
class SetVariableStatement;
class TransactionStatement;
class VacuumStatement;
struct BoundPragmaInfo;
struct PragmaInfo;
class QueryErrorContext;
class Catalog;
class ColumnDefinition;
class CopyFunction;
struct CopyInfo;
struct CopyOption;
enum class CopyOptionMode : uint32_t;
class CopyStatement;
class CreateStatement;
class ExplainStatement;
class Expression;
class ExpressionListRef;
class ExtensionStatement;
class InsertStatement;
class LogicalPlanStatement;
class ParsedExpression;
class RelationStatement;
class SelectStatement;
class TableFunction;
class Value;
class BoundCTERef;
class BoundDelimGetRef;
class BoundEmptyTableRef;
class BoundExpressionListRef;
class BoundJoinRef;
class BoundRefWrapper;
class ShowRef;
class BoundSubqueryRef;
class Catalog;
class ColumnDataRef;
class DelimGetRef;
class EmptyTableRef;
class ExpressionListRef;
class JoinRef;
class SubqueryRef;
class BoundTableFunction;
class QueryErrorContext;
class TableFunctionCatalogEntry;
class TableFunctionRef;
struct CatalogSearchEntry;
class Binding;
class ColumnRefExpression;
class ParsedExpression;
class BoundParameterMap;
class BoundQueryNode;
class BoundLimitNode;
class BoundResultModifier;
class BoundSelectNode;
class BoundSubqueryExpression;
class LimitModifier;
class LimitPercentModifier;
class OrderBinder;
class SelectBindState;
class SelectNode;
class BoundTableRef;
struct BoundCreateTableInfo;
class ClientContext;
class ColumnList;
struct CommonTableExpressionInfo;
class CommonTableExpressionMap;
class Constraint;
struct CreateInfo;
class DummyBinding;
class ExpressionBinder;
class LogicalOperator;
class QueryNode;
class SchemaCatalogEntry;
class SQLStatement;
class TableCatalogEntry;
class TableRef;
class ViewCatalogEntry;

//! The kind of a binder. A view binder binds a view's query and is a boundary: it inherits no
//! CTEs and no parameter map, and keeps its own stack of active expression binders.
enum class BinderType : uint8_t { REGULAR_BINDER = 0, VIEW_BINDER = 1 };

//! What binding is done for: planning, or collecting the names or replacement scans of a query.
enum class BindingMode : uint8_t {
	STANDARD_BINDING = 0,
	EXTRACT_NAMES = 1,
	EXTRACT_REPLACEMENT_SCANS = 2,
	EXTRACT_QUALIFIED_NAMES = 3
};

//! Turns one scope of a statement (the statement, a subquery, a view's query, a CTE body) into
//! bound nodes and logical operators. Binders form a tree per statement: the planner creates the
//! root, and every nested scope gets a child through CreateBinder. The state of the whole tree
//! (table indexes, statement properties, binding mode, extracted names, replacement scans) lives
//! in the root binder; every binder reaches it through `root_binder`. Always shared-owned; used
//! by the one thread that plans the statement.
class Binder : public std::enable_shared_from_this<Binder> {
public:
	//! A binder under `parent` (none for a root). BinderException "Max expression depth limit of
	//! %lld exceeded. ..." when the nesting exceeds the max_expression_depth setting; a root
	//! binder has depth 2.
	static shared_ptr<Binder> CreateBinder(ClientContext &context, optional_ptr<Binder> parent = nullptr,
	                                       BinderType binder_type = BinderType::REGULAR_BINDER);
	~Binder();

	ClientContext &context;
	//! The CTEs visible by name in this scope.
	case_insensitive_map_t<reference<CommonTableExpressionInfo>> cte_bindings;
	//! The CTEs already bound in this scope.
	reference_set_t<CommonTableExpressionInfo> bound_ctes;
	BindContext bind_context;
	CorrelatedColumns correlated_columns;
	//! The parameter map of the statement being planned; valid only during planning.
	optional_ptr<BoundParameterMap> parameters;
	//! The alias of the subquery or CTE this binder binds.
	std::string alias;
	//! The parameters of the macro being unfolded.
	optional_ptr<DummyBinding> macro_binding;
	//! The parameters of the enclosing lambda functions.
	optional_ptr<vector<DummyBinding>> lambda_params;
	//! The recursive CTE operators by table index.
	std::unordered_map<idx_t, reference<LogicalOperator>> recursive_ctes;
	//! Subquery planning state.
	bool has_unplanned_dependent_joins = false;
	bool is_outside_flattened = true;
	//! Counter for naming subqueries without an alias.
	idx_t unnamed_subquery_index = 1;

public:
	void IncreaseDepth();
	Binder &GetRootBinder() { return root_binder; }
	idx_t GetBinderDepth() const { return depth; }
	shared_ptr<Binder> GetParent() const { return parent; }
	BinderType GetBinderType() const { return binder_type; }

	// State of the whole tree, kept in the root binder.

	//! The next table index of the statement: 0, 1, 2, ... across all binders of the tree.
	idx_t GenerateTableIndex();
	StatementProperties &GetStatementProperties();
	void SetAlwaysRequireRebind();
	void SetBindingMode(BindingMode mode);
	BindingMode GetBindingMode();
	void AddTableName(std::string table_name);
	const std::unordered_set<std::string> &GetTableNames();
	//! Keeps the replacement under the name (case-insensitive) unless the name has one already;
	//! its alias and column aliases are cleared.
	void AddReplacementScan(const std::string &table_name, unique_ptr<TableRef> replacement);
	case_insensitive_map_t<unique_ptr<TableRef>> &GetReplacementScans();

	// State of this binder.

	void SetCanContainNulls(bool can_contain_nulls);
	bool CanContainNulls() const { return can_contain_nulls; }
	//! The stack of active expression binders, shared by the regular binders under one root or
	//! view binder.
	vector<reference<ExpressionBinder>> &GetActiveBinders();
	void PushExpressionBinder(ExpressionBinder &binder);
	void PopExpressionBinder();
	//! InternalException "'back' called on an empty vector!" on an empty stack.
	void SetActiveBinder(ExpressionBinder &binder);
	ExpressionBinder &GetActiveBinder();
	bool HasActiveBinder();

	//! Registers a view whose query is about to be bound. BinderException "infinite recursion
	//! detected: attempting to recursively bind view \"%s\"" when this binder or an enclosing
	//! one is binding it already.
	void AddBoundView(ViewCatalogEntry &view);
	optional_ptr<CatalogEntry> GetCatalogEntry(const std::string &catalog, const std::string &schema,
	                                           const EntryLookupInfo &lookup_info, OnEntryNotFound on_entry_not_found);
	CatalogEntryRetriever &EntryRetriever() { return entry_retriever; }
	//! Calls the callback for every catalog entry this binder looks up.
	void SetCatalogLookupCallback(catalog_entry_callback_t callback);


	//! Registers the CTE under its name in this scope. InternalException "Duplicate CTE \"%s\" in
	//! query!" for a name registered here already.
	void AddCTE(const std::string &name, CommonTableExpressionInfo &info);
	//! Registers every CTE of the map, in order.
	void AddCTEMap(CommonTableExpressionMap &cte_map);

	//! The CTEs named `name` visible from this binder, nearest first; the search does not pass a
	//! view binder. With `skip` this binder's own CTE counts only when it is recursive.
	vector<reference<CommonTableExpressionInfo>> FindCTE(const std::string &name, bool skip = false);
	//! Whether the CTE's query is being bound in this binder or an enclosing regular one.
	bool CTEIsAlreadyBound(CommonTableExpressionInfo &cte);

	//! A lone qualifier that names an attached database moves from `schema` to `catalog`.
	//! BinderException "Ambiguous reference to catalog or schema \"%s\" - use a fully qualified
	//! path like \"%s.%s\"" when the name is also a schema of a catalog the search path offers.
	static void BindSchemaOrCatalog(CatalogEntryRetriever &retriever, std::string &catalog, std::string &schema);
	void BindSchemaOrCatalog(std::string &catalog, std::string &schema);

	// Column resolution.

	//! The binding of table.column: the macro parameters when `table_name` is their alias
	//! (exactly), else the bind context's binding; null with the reason in `error`.
	optional_ptr<Binding> GetMatchingBinding(const std::string &catalog_name, const std::string &schema_name,
	                                         const std::string &table_name, const std::string &column_name,
	                                         ErrorData &error);
	optional_ptr<Binding> GetMatchingBinding(const std::string &schema_name, const std::string &table_name,
	                                         const std::string &column_name, ErrorData &error);
	optional_ptr<Binding> GetMatchingBinding(const std::string &table_name, const std::string &column_name,
	                                         ErrorData &error);
	//! Hands the set to the root binder's bind context, which keeps it for the statement.
	void AddUsingBindingSet(unique_ptr<UsingColumnSet> set);
	//! The column reference an expression resolves to: itself for a column reference, the first
	//! child (recursively) for a USING COALESCE; null otherwise.
	static optional_ptr<ColumnRefExpression> GetResolvedColumnExpression(ParsedExpression &root_expr);

	// Correlated columns.

	//! Adds the column at the front unless the list holds the same binding.
	void AddCorrelatedColumn(const CorrelatedColumnInfo &info);
	void MergeCorrelatedColumns(CorrelatedColumns &other);
	//! Merges the other binder's correlated columns into this one and empties its list.
	void MoveCorrelatedExpressions(Binder &other);

	// Dispatchers.

	//! Binds the statement with the binder of its kind. NotImplementedException "Unimplemented
	//! statement type \"%s\" for Bind" for a kind that has none.
	BoundStatement Bind(SQLStatement &statement);
	//! Binds the query node and plans it.
	BoundStatement Bind(QueryNode &node);
	unique_ptr<BoundQueryNode> BindNode(QueryNode &node);
	unique_ptr<LogicalOperator> CreatePlan(BoundQueryNode &node);
	//! Binds the table reference; its sample clause moves to the bound reference.
	unique_ptr<BoundTableRef> Bind(TableRef &ref);
	//! Plans the bound reference, under a sample operator when it has a sample clause.
	unique_ptr<LogicalOperator> CreatePlan(BoundTableRef &ref);

	// Query nodes (SELECT blocks and their result modifiers).

	unique_ptr<BoundQueryNode> BindNode(SelectNode &node);
	//! The SELECT block over its bound FROM clause. The parsed node changes: its WHERE clause,
	//! sample and grouping sets move out, and its select list becomes the star-expanded list
	//! followed by the extra entries of ORDER BY, DISTINCT ON and LIMIT subqueries.
	unique_ptr<BoundQueryNode> BindSelectNode(SelectNode &statement, unique_ptr<BoundTableRef> from_table);
	//! Expands COLUMNS(...) inside a WHERE clause into an AND of its expansions, in place.
	//! ParserException for a plain star and for an expansion without columns.
	void BindWhereStarExpression(unique_ptr<ParsedExpression> &expr);
	//! The select list with every star and COLUMNS entry replaced by the expressions it stands for.
	void ExpandStarExpressions(vector<unique_ptr<ParsedExpression>> &select_list,
	                           vector<unique_ptr<ParsedExpression>> &new_select_list);
	//! The expansion of one expression; an expression without stars yields itself.
	void ExpandStarExpression(unique_ptr<ParsedExpression> expr, vector<unique_ptr<ParsedExpression>> &new_select_list);

	//! The first half of result-modifier binding, before the select list is bound: ORDER BY and
	//! DISTINCT ON terms become select-list placeholders, LIMIT/OFFSET values constants or
	//! expressions. Appends the bound modifiers to `result` in the node's order.
	void PrepareModifiers(OrderBinder &order_binder, QueryNode &statement, BoundQueryNode &result);
	//! The second half, once the final select list is known: placeholders become column
	//! references of (table_index, output position); `types` has one entry per select-list column,
	//! extra columns included.
	void BindModifiers(BoundQueryNode &result, idx_t table_index, const vector<std::string> &names,
	                   const vector<LogicalType> &types, const SelectBindState &bind_state);
	unique_ptr<BoundResultModifier> BindLimit(OrderBinder &order_binder, LimitModifier &limit_mod);
	unique_ptr<BoundResultModifier> BindLimitPercent(OrderBinder &order_binder, LimitPercentModifier &limit_mod);
	//! BinderException "LIMIT/OFFSET cannot be negative", "Correlated columns not supported in
	//! LIMIT/OFFSET", "Subquery in LIMIT/OFFSET not supported in set operation";
	//! OutOfRangeException for a percentage outside 0..100.
	BoundLimitNode BindLimitValue(OrderBinder &order_binder, unique_ptr<ParsedExpression> limit_val,
	                              bool is_percentage, bool is_offset);
	//! The order binder's placeholder, or null when the term is dropped.
	unique_ptr<Expression> BindOrderExpression(OrderBinder &order_binder, unique_ptr<ParsedExpression> expr);

	//! The plan of a bound SELECT block; the node is consumed.
	unique_ptr<LogicalOperator> CreatePlan(BoundSelectNode &statement);
	//! Stacks one operator per bound result modifier, in the node's order, on `root`.
	unique_ptr<LogicalOperator> VisitQueryNode(BoundQueryNode &node, unique_ptr<LogicalOperator> root);

	// Subqueries.

	//! Plans every subquery of the expression tree against `root`, deepest and leftmost first;
	//! each becomes a column reference to the operator that now computes it below `root`.
	void PlanSubqueries(unique_ptr<Expression> &expr, unique_ptr<LogicalOperator> &root);
	//! The condition's subqueries planned against `root`, then a filter with the condition.
	unique_ptr<LogicalOperator> PlanFilter(unique_ptr<Expression> condition, unique_ptr<LogicalOperator> root);
	//! Plans one subquery against `root` (which is replaced by the extended plan) and returns the
	//! column reference that stands for its value.
	unique_ptr<Expression> PlanSubquery(BoundSubqueryExpression &expr, unique_ptr<LogicalOperator> &root);
	//! The dependent join of a LATERAL join. BinderException "Subqueries are not supported in
	//! LATERAL join conditions" at a condition holding a subquery.
	unique_ptr<LogicalOperator> PlanLateralJoin(unique_ptr<LogicalOperator> left, unique_ptr<LogicalOperator> right,
	                                            CorrelatedColumns &correlated_columns,
	                                            JoinType join_type = JoinType::INNER,
	                                            unique_ptr<Expression> condition = nullptr);

	// Table references of each kind, and their plans.

	unique_ptr<BoundTableRef> Bind(BaseTableRef &ref);
	unique_ptr<BoundTableRef> Bind(SubqueryRef &ref);
	unique_ptr<BoundTableRef> Bind(JoinRef &ref);
	unique_ptr<BoundTableRef> Bind(ExpressionListRef &ref);
	unique_ptr<BoundTableRef> Bind(ColumnDataRef &ref);
	unique_ptr<BoundTableRef> Bind(DelimGetRef &ref);
	unique_ptr<BoundTableRef> Bind(EmptyTableRef &ref);
	unique_ptr<BoundTableRef> Bind(BoundRefWrapper &ref);
	//! SHOW, DESCRIBE and SUMMARIZE; only DESCRIBE of a query is built so far.
	unique_ptr<BoundTableRef> Bind(ShowRef &ref);
	//! The six VARCHAR description columns of the query's result columns, one row each.
	unique_ptr<BoundTableRef> BindShowQuery(ShowRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundBaseTableRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundSubqueryRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundJoinRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundExpressionListRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundColumnDataRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundCTERef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundEmptyTableRef &ref);
	unique_ptr<LogicalOperator> CreatePlan(BoundDelimGetRef &ref);

	// Table function calls in FROM.

	//! The call bound into its operator (a BoundTableFunction); NotImplementedException for a
	//! table macro. Errors of the arguments and of the function's bind gain the call's location.
	unique_ptr<BoundTableRef> Bind(TableFunctionRef &ref);
	//! The get with the input subquery, if any, planned under its deepest operator.
	unique_ptr<LogicalOperator> CreatePlan(BoundTableFunction &ref);
	//! The arguments as constants (or, for a table-in/table-out call, as an input subquery),
	//! with their types; false with `error` set for a second subquery argument or a positional
	//! argument after a named one.
	bool BindTableFunctionParameters(TableFunctionCatalogEntry &table_function,
	                                 vector<unique_ptr<ParsedExpression>> &expressions,
	                                 vector<LogicalType> &arguments, vector<Value> &parameters,
	                                 case_insensitive_map_t<Value> &named_parameters,
	                                 unique_ptr<BoundSubqueryRef> &subquery, ErrorData &error);
	//! Casts every named value to its declared type (ANY keeps it). BinderException "Invalid
	//! named parameter \"%s\" for function %s" with the candidates for an undeclared name.
	void BindNamedParameters(case_insensitive_map_t<LogicalType> &types, case_insensitive_map_t<Value> &values,
	                         QueryErrorContext &error_context, const std::string &function_name);
	//! The argument expressions as the select list of an input subquery; outer columns they name
	//! become correlated columns of this binder.
	void BindTableInTableOutFunction(vector<unique_ptr<ParsedExpression>> &expressions,
	                                 unique_ptr<BoundSubqueryRef> &subquery);
	//! The chosen overload bound with its values: runs the function's bind (or bind_operator,
	//! bind_replace), names the columns, wraps WITH ORDINALITY and registers the binding.
	unique_ptr<LogicalOperator> BindTableFunctionInternal(TableFunction &table_function, const TableFunctionRef &ref,
	                                                      vector<Value> parameters,
	                                                      case_insensitive_map_t<Value> named_parameters,
	                                                      vector<LogicalType> input_table_types,
	                                                      vector<std::string> input_table_names);

	//! Binds one side of a join in this (child) binder, carrying the parent's unnamed-subquery
	//! counter across so that unnamed subqueries are numbered throughout the statement.
	unique_ptr<BoundTableRef> BindJoin(Binder &parent, TableRef &ref);
	//! The one binding of this scope that holds the column; false for none. BinderException
	//! "Column name \"%s\" is ambiguous: it exists more than once on %s side of join..." for two.
	bool TryFindBinding(const std::string &using_column, const std::string &join_side, BindingAlias &result);
	//! The same; BinderException "Column \"%s\" does not exist on %s side of join!" for none.
	BindingAlias FindBinding(const std::string &using_column, const std::string &join_side);
	//! The side's USING set's primary binding for the column, else the side's binding of it.
	static BindingAlias RetrieveUsingBinding(Binder &current_binder, optional_ptr<UsingColumnSet> current_set,
	                                         const std::string &using_column, const std::string &join_side);

	//! A view in FROM: its stored query bound in a view binder as a subquery, checked against
	//! the view's stored names and types.
	unique_ptr<BoundTableRef> BindView(BaseTableRef &ref, ViewCatalogEntry &view, optional_ptr<BoundAtClause> at_clause);
	//! The bound AT clause (its constant value), or null without one.
	unique_ptr<BoundAtClause> BindAtClause(optional_ptr<AtClause> at_clause);
	//! The first replacement scan that takes the name, bound; null when none does.
	unique_ptr<BoundTableRef> BindWithReplacementScan(ClientContext &context, BaseTableRef &ref);
	//! The search path a view's query binds with: its own catalog and schema first.
	static vector<CatalogSearchEntry> GetSearchPath(Catalog &catalog, const std::string &schema_name);

	// Statements of each kind. A statement binder takes parts out of its statement, so a
	// statement is bound once.

	//! The query node bound and planned; the result may stream.
	BoundStatement Bind(SelectStatement &stmt);
	//! The inner statement bound, under a LogicalExplain with the rendered unoptimized plan.
	BoundStatement Bind(ExplainStatement &stmt);
	//! Bound as SELECT * FROM the function; the result does not stream.
	BoundStatement Bind(CallStatement &stmt);
	//! Whatever the relation's own Bind returns.
	BoundStatement Bind(RelationStatement &stmt);
	//! Adopts the plan (columns "col0", "col1", ...). InternalException "LogicalPlanStatement should
	//! be bound in root binder" in a child binder.
	BoundStatement Bind(LogicalPlanStatement &stmt);
	//! The extension's plan function, then its table function bound as a scan of every column.
	BoundStatement Bind(ExtensionStatement &stmt);
	//! The table function called with positional values only, as its logical operator.
	unique_ptr<LogicalOperator> BindTableFunction(TableFunction &function, vector<Value> parameters);
	BoundStatement Bind(CreateStatement &stmt);
	//! CREATE SECRET: its expressions evaluated and handed to the secret manager, whose bound
	//! statement is the result.
	BoundStatement BindCreateSecret(CreateStatement &stmt);
	BoundStatement Bind(InsertStatement &stmt);
	BoundStatement Bind(CopyStatement &stmt, CopyToType copy_to_type);
	//! The data-changing statement bound inside its WITH clause; without one it is bound here.
	BoundStatement BindWithCTE(InsertStatement &stmt);

	// Utility statements: each returns one BOOLEAN column "Success" and moves its parse
	// information into a logical operator that the executing side carries out.

	BoundStatement Bind(TransactionStatement &stmt);
	//! Dispatches on the set type; NotImplementedException "Type not implemented for SetType".
	BoundStatement Bind(SetStatement &stmt);
	BoundStatement Bind(SetVariableStatement &stmt);
	BoundStatement Bind(ResetVariableStatement &stmt);
	BoundStatement Bind(PragmaStatement &stmt);
	//! Evaluates the arguments and chooses the overload of the pragma function they fit.
	unique_ptr<BoundPragmaInfo> BindPragma(PragmaInfo &info, QueryErrorContext error_context);
	//! Plans the inner statement into prepared data that the PREPARE registers when it runs.
	BoundStatement Bind(PrepareStatement &stmt);
	//! Binds the values to the prepared statement's parameters; plans it again when needed.
	BoundStatement Bind(ExecuteStatement &stmt);
	BoundStatement Bind(LoadStatement &stmt);
	BoundStatement Bind(AttachStatement &stmt);
	BoundStatement Bind(DetachStatement &stmt);

	// Catalogs and schemas of new entries.

	//! Completes the record's catalog and schema from the search path, under the rules of the
	//! temporary catalog. ParserException when a temporary entry names another catalog or a
	//! lasting entry names "temp".
	void SearchSchema(CreateInfo &info);
	//! SearchSchema, then the schema entry (the catalog's error when missing); the record takes
	//! the schema's own name, and the catalog of a lasting entry is registered as modified.
	SchemaCatalogEntry &BindSchema(CreateInfo &info);
	//! BindSchema, refusing the system catalog ("Cannot create entry in system catalog").
	SchemaCatalogEntry &BindCreateSchema(CreateInfo &info);
	//! The attached database of that name, else the default database; never fails.
	std::string BindCatalog(const std::string &catalog);
	//! BindSchemaOrCatalog with a fresh entry retriever of the context.
	static void BindSchemaOrCatalog(ClientContext &context, std::string &catalog, std::string &schema);
	//! Replaces every user type inside the type by the type it names; with a catalog the lookup
	//! starts in the schema (and the catalog) of the object the type belongs to.
	void BindLogicalType(LogicalType &type, optional_ptr<Catalog> catalog = nullptr,
	                     const std::string &schema = std::string());
	LogicalType BindLogicalTypeInternal(const LogicalType &type, optional_ptr<Catalog> catalog,
	                                    const std::string &schema);

	// Table definitions.

	//! Binds the CreateTableInfo in the schema that BindCreateSchema resolves for it.
	unique_ptr<BoundCreateTableInfo> BindCreateTableInfo(unique_ptr<CreateInfo> info);
	unique_ptr<BoundCreateTableInfo> BindCreateTableInfo(unique_ptr<CreateInfo> info, SchemaCatalogEntry &schema);
	//! The full binding; `bound_defaults` receives one bound default per physical column (left
	//! empty for CREATE TABLE ... AS).
	unique_ptr<BoundCreateTableInfo> BindCreateTableInfo(unique_ptr<CreateInfo> info, SchemaCatalogEntry &schema,
	                                                     vector<unique_ptr<Expression>> &bound_defaults);
	//! Wraps a stored table definition for the schema and builds its generated-column
	//! dependencies; nothing else is bound or checked.
	static unique_ptr<BoundCreateTableInfo> BindCreateTableCheckpoint(unique_ptr<CreateInfo> info,
	                                                                  SchemaCatalogEntry &schema);
	//! Binds the generated columns in dependency order; a column without a written type takes the
	//! type of its expression.
	void BindGeneratedColumns(BoundCreateTableInfo &info);

	// Constraints and defaults.

	//! The table's constraints, bound in order.
	vector<unique_ptr<BoundConstraint>> BindConstraints(const TableCatalogEntry &table);
	vector<unique_ptr<BoundConstraint>> BindConstraints(const vector<unique_ptr<Constraint>> &constraints,
	                                                    const std::string &table, const ColumnList &columns);
	//! The same with a fresh binder of the context.
	static vector<unique_ptr<BoundConstraint>> BindConstraints(ClientContext &context,
	                                                           const vector<unique_ptr<Constraint>> &constraints,
	                                                           const std::string &table, const ColumnList &columns);
	unique_ptr<BoundConstraint> BindConstraint(const Constraint &constraint, const std::string &table,
	                                           const ColumnList &columns);
	unique_ptr<BoundConstraint> BindUniqueConstraint(const Constraint &constraint, const std::string &table,
	                                                 const ColumnList &columns);
	//! The constraints of a table being created; appends a NOT NULL constraint for every primary
	//! key column that has none.
	vector<unique_ptr<BoundConstraint>> BindNewConstraints(vector<unique_ptr<Constraint>> &constraints,
	                                                       const std::string &table, const ColumnList &columns);
	//! Appends one default per physical column, in physical order: the written default bound to
	//! the column's type (names resolve in the table's schema, then its catalog's "main"), else a
	//! NULL of the column's type.
	void BindDefaultValues(const ColumnList &columns, vector<unique_ptr<Expression>> &bound_defaults,
	                       const std::string &catalog_name = std::string(),
	                       const std::string &schema_name = std::string());

	// INSERT.

	//! Maps the named (or all stored) columns of the table to the insert's source columns.
	void BindInsertColumnList(TableCatalogEntry &table, vector<std::string> &columns, bool default_values,
	                          vector<LogicalIndex> &named_column_map, vector<LogicalType> &expected_types,
	                          IndexVector<idx_t, PhysicalIndex> &column_index_map);
	//! BinderException when the numbers of expected and supplied columns differ.
	static void CheckInsertColumnCountMismatch(idx_t expected_columns, idx_t result_columns, bool columns_provided,
	                                           const std::string &tname);
	//! Types and names the VALUES list after the target columns and replaces its DEFAULT entries.
	void ExpandDefaultInValuesList(InsertStatement &stmt, TableCatalogEntry &table,
	                               optional_ptr<ExpressionListRef> values_list,
	                               const vector<LogicalIndex> &named_column_map);
	//! A DEFAULT in the slot becomes the column's default expression (or a typed NULL).
	static void TryReplaceDefaultExpression(unique_ptr<ParsedExpression> &expr, const ColumnDefinition &column);
	//! The RETURNING list bound over the table's columns, as a projection over the child.
	BoundStatement BindReturning(vector<unique_ptr<ParsedExpression>> returning_list, TableCatalogEntry &table,
	                             const std::string &alias, idx_t update_table_index,
	                             unique_ptr<LogicalOperator> child_operator, virtual_column_map_t virtual_columns);
	//! The plan with each column cast to its target type; the plan itself when nothing differs.
	unique_ptr<LogicalOperator> CastLogicalOperatorToTypes(const vector<LogicalType> &source_types,
	                                                       const vector<LogicalType> &target_types,
	                                                       unique_ptr<LogicalOperator> op);

	// COPY.

	//! Binds the file target and the written options into values and settles the format.
	void BindCopyOptions(CopyInfo &info);
	//! The options the copy function declares for the mode, with the generic COPY TO options
	//! unless the mode is READ_ONLY.
	case_insensitive_map_t<CopyOption> GetFullCopyOptionsList(const CopyFunction &function, CopyOptionMode mode);
	BoundStatement BindCopyTo(CopyStatement &stmt, const CopyFunction &function, CopyToType copy_to_type);
	BoundStatement BindCopyFrom(CopyStatement &stmt, const CopyFunction &function);

private:
	Binder(ClientContext &context, shared_ptr<Binder> parent, BinderType binder_type);

	shared_ptr<Binder> parent;
	vector<reference<ExpressionBinder>> active_binders;
	idx_t bound_tables = 0;
	BinderType binder_type;
	bool can_contain_nulls = false;
	optional_ptr<SQLStatement> root_statement;
	BindingMode mode = BindingMode::STANDARD_BINDING;
	std::unordered_set<std::string> table_names;
	case_insensitive_map_t<unique_ptr<TableRef>> replacement_scans;
	reference_set_t<ViewCatalogEntry> bound_views;
	CatalogEntryRetriever entry_retriever;
	StatementProperties properties;
	Binder &root_binder;
	idx_t depth;
};

//! The types with every NULL type inside them replaced by INTEGER.
vector<LogicalType> ExchangeAllNullTypes(const vector<LogicalType> &types);

} // namespace vellum
