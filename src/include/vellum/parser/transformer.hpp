#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/on_conflict_action.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parser_options.hpp"

#include <string>

namespace vellum_grammar {
struct PNAExpr;
struct PNAIndirection;
struct PNBoolExpr;
struct PNBooleanTest;
struct PNCaseExpr;
struct PNCoalesceExpr;
struct PNCollateClause;
struct PNColumnDef;
struct PNFuncCall;
struct PNGroupingFunc;
struct PNIntervalConstant;
struct PNJoinExpr;
struct PNLambdaFunction;
struct PNNamedArgExpr;
struct PNNullTest;
struct PNRangeFunction;
struct PNRangeSubselect;
struct PNRangeVar;
struct PNSingleArrowFunction;
struct PNSubLink;
struct PNTypeCast;
struct PNTypeName;
struct PNAConst;
struct PNAlias;
struct PNAStar;
struct PNColumnRef;
struct PNCommonTableExpr;
struct PNList;
struct PNNode;
struct PNParamRef;
struct PNPositionalReference;
struct PNResTarget;
struct PNSampleSpec;
struct PNSelectStmt;
struct PNValue;
struct PNWindowDef;
struct PNWithClause;
// Data definition and manipulation statements.
struct PNAlterSeqStmt;
struct PNAlterTableCmd;
struct PNAlterTableStmt;
struct PNCommentOnStmt;
struct PNConstraint;
struct PNCopyDatabaseStmt;
struct PNCopyStmt;
struct PNCreateSchemaStmt;
struct PNCreateSeqStmt;
struct PNCreateStmt;
struct PNCreateTableAsStmt;
struct PNCreateTypeStmt;
struct PNDeleteStmt;
struct PNDropStmt;
struct PNExportStmt;
struct PNImportStmt;
struct PNIndexStmt;
struct PNInsertStmt;
struct PNMatchAction;
struct PNMergeIntoStmt;
struct PNMultiAssignRef;
struct PNOnConflictClause;
struct PNRenameStmt;
struct PNUpdateStmt;
struct PNViewStmt;
// utility statements
struct PNAttachStmt;
struct PNCallStmt;
struct PNCheckPointStmt;
struct PNDeallocateStmt;
struct PNDetachStmt;
struct PNExecuteStmt;
struct PNExplainStmt;
struct PNLoadStmt;
struct PNPragmaStmt;
struct PNPrepareStmt;
struct PNTransactionStmt;
struct PNUseStmt;
struct PNVacuumStmt;
struct PNVariableSetStmt;
struct PNVariableShowSelectStmt;
struct PNVariableShowStmt;
} // namespace vellum_grammar

namespace vellum {

class AlterStatement;
struct AlterInfo;
class ColumnDefinition;
class Constraint;
class CopyStatement;
class CreateStatement;
class DeleteStatement;
class DropStatement;
class ExportStatement;
class ForeignKeyConstraint;
class InsertStatement;
class MergeIntoAction;
class OnConflictInfo;
class UpdateSetInfo;
class UpdateStatement;
class Vector;
struct CopyInfo;
enum class InsertColumnOrder : uint8_t;
class CommonTableExpressionMap;
class LogicalType;
class Value;
class WindowExpression;
struct QualifiedName;
struct CommonTableExpressionInfo;
class ParsedExpression;
class QueryNode;
class SelectNode;
class SelectStatement;
class SQLStatement;
class TableRef;
class AttachStatement;
class CallStatement;
class DetachStatement;
class ExecuteStatement;
class ExplainStatement;
class LoadStatement;
class PrepareStatement;
class SetStatement;
class TransactionStatement;
class VacuumStatement;
struct GroupByNode;
struct OrderByNode;
struct QualifiedColumnName;
struct SampleOptions;

//! How a prepared-statement parameter was written.
enum class PreparedParamType : uint8_t {
	//! A bare "?".
	AUTO_INCREMENT = 0,
	//! A numbered "$n" or "?n".
	POSITIONAL = 1,
	//! A named "$name".
	NAMED = 2,
	//! No parameter seen yet.
	INVALID = 3
};

//! Turns the grammar's raw statements into statements of the syntax tree. One
//! root transformer serves one text; a CTE body and a subquery in FROM get a
//! child whose parent is the current one, while parameters, PIVOT entries and
//! the depth budget live on the root. Used by one thread, while the raw
//! parser's arena (which holds the parse nodes) is alive; the syntax tree it
//! builds points nowhere into that arena.
class Transformer {
public:
	//! An enum type that a PIVOT statement needs created before it runs.
	struct CreatePivotEntry {
		CreatePivotEntry();
		~CreatePivotEntry();

		std::string enum_name;
		unique_ptr<SelectNode> base;
		unique_ptr<ParsedExpression> column;
		unique_ptr<QueryNode> subquery;
		bool has_parameters = false;
	};

	//! Gives back the depth it took from the root's budget when it ends.
	class DepthGuard {
	public:
		DepthGuard(Transformer &root, idx_t amount);
		~DepthGuard();
		DepthGuard(const DepthGuard &) = delete;
		DepthGuard &operator=(const DepthGuard &) = delete;
		DepthGuard(DepthGuard &&other) noexcept;
		DepthGuard &operator=(DepthGuard &&) = delete;

	private:
		optional_ptr<Transformer> root;
		idx_t amount;
	};

public:
	//! A root transformer.
	explicit Transformer(ParserOptions &options);
	//! A child of parent, sharing its options.
	explicit Transformer(Transformer &parent);
	~Transformer();

	//! Transforms the list of raw statements, appending one statement each.
	bool TransformParseTree(vellum_grammar::PNList *tree, vector<unique_ptr<SQLStatement>> &statements);
	//! The statement of one node, with this transformer's named parameters.
	unique_ptr<SQLStatement> TransformStatement(vellum_grammar::PNNode &node);

	//! The printed name of a parse node tag ("(UNKNOWN)" for the unnamed ones).
	static std::string NodetypeToString(int tag);

	// Parameters: numbered and named on the root, per statement.

	idx_t ParamCount() const;
	void SetParamCount(idx_t count);
	//! Looks the identifier up (ignoring case); false when it was not seen yet.
	//! NotImplementedException when named and unnamed parameters are mixed.
	bool GetParam(const std::string &identifier, idx_t &index, PreparedParamType type);
	void SetParam(const std::string &identifier, idx_t index, PreparedParamType type);
	void ClearParameters();
	//! Clears the parameters and this transformer's PIVOT entries.
	void Clear();

	// The depth budget, shared by every recursive transform.

	void InitializeStackCheck();
	//! Takes extra levels of the root's budget until the guard ends.
	//! ParserException when the depth would reach max_expression_depth.
	DepthGuard StackCheck(idx_t extra = 1);

	//! Sets the query location from a parse-node location, unless it is negative.
	static void SetQueryLocation(ParsedExpression &expression, int location);
	static void SetQueryLocation(TableRef &ref, int location);

	bool HasPivotEntries();
	idx_t PivotEntryCount();
	vector<unique_ptr<CreatePivotEntry>> &GetPivotEntries();
	//! ParserException when the statement holds a PIVOT whose values come from the data,
	//! which a stored definition (type "view" or "macro") cannot run first.
	void PivotEntryCheck(const std::string &type);

	//! The query node wrapped in one CTE node per entry of its WITH clause, the
	//! first entry outermost; each definition is wrapped the same way.
	unique_ptr<QueryNode> TransformMaterializedCTE(unique_ptr<QueryNode> root);

	// SELECT statements and their clauses.

	unique_ptr<SelectStatement> TransformSelectStmt(vellum_grammar::PNSelectStmt &select, bool is_select = true);
	unique_ptr<SelectStatement> TransformSelectStmt(vellum_grammar::PNNode &node, bool is_select = true);
	unique_ptr<QueryNode> TransformSelectNode(vellum_grammar::PNNode &node, bool is_select = true);
	unique_ptr<QueryNode> TransformSelectNodeInternal(vellum_grammar::PNSelectStmt &select, bool is_select);
	unique_ptr<QueryNode> TransformSelectInternal(vellum_grammar::PNSelectStmt &select);
	//! Appends the ORDER BY and LIMIT modifiers of the statement to the node.
	void TransformModifiers(vellum_grammar::PNSelectStmt &select, QueryNode &node);
	unique_ptr<TableRef> TransformValuesList(vellum_grammar::PNList *rows);
	//! The FROM list: an empty reference, one reference, or implicit cross joins.
	unique_ptr<TableRef> TransformFrom(optional_ptr<vellum_grammar::PNList> from);
	//! Fills the node's groups; false without a GROUP BY.
	bool TransformGroupBy(optional_ptr<vellum_grammar::PNList> group, SelectNode &select_node);
	//! Appends the sort items; false without a list.
	bool TransformOrderBy(optional_ptr<vellum_grammar::PNList> order, vector<OrderByNode> &result);
	unique_ptr<SampleOptions> TransformSampleOptions(optional_ptr<vellum_grammar::PNSampleSpec> sample);
	//! The alias name (empty without one); the column aliases replace column_name_alias.
	std::string TransformAlias(optional_ptr<vellum_grammar::PNAlias> alias, vector<std::string> &column_name_alias);
	vector<std::string> TransformStringList(optional_ptr<vellum_grammar::PNList> list);
	//! Fills the map from a WITH clause.
	void TransformCTE(vellum_grammar::PNWithClause &with, CommonTableExpressionMap &cte_map);
	//! Adds copies of every CTE visible from here (this transformer's WITH
	//! clauses, then its ancestors') that the map lacks; the first one met wins.
	void ExtractCTEsRecursive(CommonTableExpressionMap &cte_map);
	//! The query of a recursive CTE: a recursive CTE node when its body is a UNION.
	unique_ptr<SelectStatement> TransformRecursiveCTE(vellum_grammar::PNCommonTableExpr &cte,
	                                                  CommonTableExpressionInfo &info);

	// Expressions.

	//! The expression of a node; null only for a result target without a value.
	unique_ptr<ParsedExpression> TransformExpression(vellum_grammar::PNNode &node);
	//! Null for a null node.
	unique_ptr<ParsedExpression> TransformExpression(optional_ptr<vellum_grammar::PNNode> node);
	//! Appends one expression per element, in order.
	void TransformExpressionList(vellum_grammar::PNList &list, vector<unique_ptr<ParsedExpression>> &result);
	unique_ptr<ParsedExpression> TransformColumnRef(vellum_grammar::PNColumnRef &node);
	unique_ptr<ParsedExpression> TransformStarExpression(vellum_grammar::PNAStar &node);
	unique_ptr<ParsedExpression> TransformPositionalReference(vellum_grammar::PNPositionalReference &node);
	unique_ptr<ParsedExpression> TransformResTarget(vellum_grammar::PNResTarget &node);
	unique_ptr<ParsedExpression> TransformConstant(vellum_grammar::PNAConst &node);
	//! The constant of a value, without a location.
	unique_ptr<ParsedExpression> TransformValue(vellum_grammar::PNValue value);
	unique_ptr<ParsedExpression> TransformParamRef(vellum_grammar::PNParamRef &node);
	//! A star expression (class STAR) that is not COLUMNS(...) and has neither
	//! EXCLUDE nor REPLACE entries.
	static bool ExpressionIsEmptyStar(ParsedExpression &expr);
	unique_ptr<ParsedExpression> TransformInterval(vellum_grammar::PNIntervalConstant &node);
	//! True with the value when the expression folds into a constant (constants,
	//! casts of constants, struct_pack, list_value and map calls).
	bool ConstructConstantFromExpression(const ParsedExpression &expr, Value &value);

	// Operators, conditions and casts.

	unique_ptr<ParsedExpression> TransformAExpr(vellum_grammar::PNAExpr &node);
	unique_ptr<ParsedExpression> TransformAExprInternal(vellum_grammar::PNAExpr &node);
	unique_ptr<ParsedExpression> TransformUnaryOperator(const std::string &op, unique_ptr<ParsedExpression> child);
	unique_ptr<ParsedExpression> TransformBinaryOperator(std::string op, unique_ptr<ParsedExpression> left,
	                                                     unique_ptr<ParsedExpression> right);
	unique_ptr<ParsedExpression> TransformInExpression(const std::string &name, vellum_grammar::PNAExpr &node);
	unique_ptr<ParsedExpression> TransformBoolExpr(vellum_grammar::PNBoolExpr &node);
	unique_ptr<ParsedExpression> TransformNullTest(vellum_grammar::PNNullTest &node);
	unique_ptr<ParsedExpression> TransformBooleanTest(vellum_grammar::PNBooleanTest &node);
	unique_ptr<ParsedExpression> TransformCase(vellum_grammar::PNCaseExpr &node);
	unique_ptr<ParsedExpression> TransformCoalesce(vellum_grammar::PNCoalesceExpr &node);
	unique_ptr<ParsedExpression> TransformTypeCast(vellum_grammar::PNTypeCast &node);
	unique_ptr<ParsedExpression> TransformCollateExpr(vellum_grammar::PNCollateClause &node);

	// Type names.

	//! ParserException "Expected a type" for a node that is no type name.
	LogicalType TransformTypeName(vellum_grammar::PNNode &node);
	LogicalType TransformTypeNameInternal(vellum_grammar::PNTypeName &type_name);
	vector<Value> TransformTypeModifiers(vellum_grammar::PNTypeName &type_name);

	// Function calls and windows.

	unique_ptr<ParsedExpression> TransformFuncCall(vellum_grammar::PNFuncCall &node);
	unique_ptr<ParsedExpression> TransformNamedArg(vellum_grammar::PNNamedArgExpr &node);
	unique_ptr<ParsedExpression> TransformLambda(vellum_grammar::PNLambdaFunction &node);
	unique_ptr<ParsedExpression> TransformSingleArrow(vellum_grammar::PNSingleArrowFunction &node);
	unique_ptr<ParsedExpression> TransformGroupingFunction(vellum_grammar::PNGroupingFunc &node);
	void TransformWindowDef(vellum_grammar::PNWindowDef &window_spec, WindowExpression &expr,
	                        const char *window_name = nullptr);
	void TransformWindowFrame(vellum_grammar::PNWindowDef &window_spec, WindowExpression &expr);
	//! Whether this transformer or an ancestor is inside a window definition.
	bool InWindowDefinition();

	// Subqueries and indirection.

	unique_ptr<ParsedExpression> TransformSubquery(vellum_grammar::PNSubLink &node);
	unique_ptr<ParsedExpression> TransformArrayAccess(vellum_grammar::PNAIndirection &node);

	// Table references.

	unique_ptr<TableRef> TransformTableRefNode(vellum_grammar::PNNode &node);
	unique_ptr<TableRef> TransformRangeVar(vellum_grammar::PNRangeVar &node);
	unique_ptr<TableRef> TransformRangeSubselect(vellum_grammar::PNRangeSubselect &node);
	unique_ptr<TableRef> TransformRangeFunction(vellum_grammar::PNRangeFunction &node);
	unique_ptr<TableRef> TransformJoin(vellum_grammar::PNJoinExpr &node);
	//! The catalog, schema and name of a range variable; nothing else of it.
	static QualifiedName TransformQualifiedName(vellum_grammar::PNRangeVar &node);
	//! A column definition: its name and type (ANY for a generated column without one,
	//! UNKNOWN otherwise), a collation making the type a collated VARCHAR. Defaults,
	//! generated expressions and compression come from the column constraints, which the
	//! callers apply.
	ColumnDefinition TransformColumnDefinition(vellum_grammar::PNColumnDef &node);

	// Data definition statements.

	unique_ptr<CreateStatement> TransformCreateTable(vellum_grammar::PNCreateStmt &node);
	unique_ptr<CreateStatement> TransformCreateTableAs(vellum_grammar::PNCreateTableAsStmt &node);
	unique_ptr<CreateStatement> TransformCreateSchema(vellum_grammar::PNCreateSchemaStmt &node);
	unique_ptr<CreateStatement> TransformCreateView(vellum_grammar::PNViewStmt &node);
	unique_ptr<CreateStatement> TransformCreateType(vellum_grammar::PNCreateTypeStmt &node);
	unique_ptr<CreateStatement> TransformCreateIndex(vellum_grammar::PNIndexStmt &node);
	unique_ptr<DropStatement> TransformDrop(vellum_grammar::PNDropStmt &node);
	unique_ptr<CreateStatement> TransformCreateSequence(vellum_grammar::PNCreateSeqStmt &node);
	//! ALTER SEQUENCE ... OWNED BY, the one option it supports.
	unique_ptr<AlterStatement> TransformAlterSequence(vellum_grammar::PNAlterSeqStmt &node);
	//! ALTER TABLE/VIEW/INDEX/SEQUENCE with exactly one command.
	unique_ptr<AlterStatement> TransformAlter(vellum_grammar::PNAlterTableStmt &node);
	//! The record of one ALTER command on the named entry; `is_table` tells ALTER TABLE
	//! from the other kinds, which cannot change columns.
	unique_ptr<AlterInfo> TransformAlterCommand(vellum_grammar::PNAlterTableCmd &command, const QualifiedName &name,
	                                            bool missing_ok, bool is_table);
	unique_ptr<AlterStatement> TransformRename(vellum_grammar::PNRenameStmt &node);
	unique_ptr<AlterStatement> TransformCommentOn(vellum_grammar::PNCommentOnStmt &node);
	//! The C strings of a list of plain strings (a column path), in order.
	static vector<std::string> TransformNameList(vellum_grammar::PNList *list);
	//! The collation name of a clause, its parts joined with "."; empty without a clause.
	std::string TransformCollation(optional_ptr<vellum_grammar::PNCollateClause> collate);
	//! A table constraint; never null.
	unique_ptr<Constraint> TransformConstraint(vellum_grammar::PNConstraint &constraint);
	//! A column constraint of the column that gets logical index `index`; null when the
	//! constraint only changed the column (DEFAULT, generated expression, compression).
	unique_ptr<Constraint> TransformConstraint(vellum_grammar::PNConstraint &constraint, ColumnDefinition &column,
	                                           idx_t index);
	//! The index expressions of CREATE INDEX; plain columns are qualified with the table.
	vector<unique_ptr<ParsedExpression>> TransformIndexParameters(vellum_grammar::PNList &list,
	                                                              const std::string &relation_name);
	static OnCreateConflict TransformOnConflict(int32_t conflict);
	static OnEntryNotFound TransformOnEntryNotFound(bool missing_ok);

	// Data manipulation statements.

	unique_ptr<InsertStatement> TransformInsert(vellum_grammar::PNInsertStmt &node);
	unique_ptr<UpdateStatement> TransformUpdate(vellum_grammar::PNUpdateStmt &node);
	unique_ptr<DeleteStatement> TransformDelete(vellum_grammar::PNDeleteStmt &node);
	unique_ptr<SQLStatement> TransformMergeInto(vellum_grammar::PNMergeIntoStmt &node);
	unique_ptr<MergeIntoAction> TransformMergeIntoAction(vellum_grammar::PNMatchAction &action);
	unique_ptr<OnConflictInfo> TransformOnConflictClause(vellum_grammar::PNOnConflictClause *clause,
	                                                     const std::string &table_name);
	//! OR REPLACE / OR IGNORE as conflict handling; `alias` is the node's value.
	unique_ptr<OnConflictInfo> DummyOnConflictClause(int32_t alias, const std::string &table_name);
	vector<std::string> TransformConflictTarget(vellum_grammar::PNList &list);
	unique_ptr<UpdateSetInfo> TransformUpdateSetInfo(vellum_grammar::PNList *set_list,
	                                                 vellum_grammar::PNNode *condition);
	vector<std::string> TransformInsertColumns(vellum_grammar::PNList &list);
	static InsertColumnOrder TransformColumnOrder(int32_t order);
	//! One column's part of a (a, b) = source assignment.
	unique_ptr<ParsedExpression> TransformMultiAssignRef(vellum_grammar::PNMultiAssignRef &node);
	unique_ptr<CopyStatement> TransformCopy(vellum_grammar::PNCopyStmt &node);
	//! Adds the options, unevaluated, to the info; ParserException for a repeated name.
	void TransformCopyOptions(CopyInfo &info, optional_ptr<vellum_grammar::PNList> options);
	unique_ptr<SQLStatement> TransformCopyDatabase(vellum_grammar::PNCopyDatabaseStmt &node);
	unique_ptr<ExportStatement> TransformExport(vellum_grammar::PNExportStmt &node);
	unique_ptr<SQLStatement> TransformImport(vellum_grammar::PNImportStmt &node);
	// Utility statements.

	unique_ptr<TransactionStatement> TransformTransaction(vellum_grammar::PNTransactionStmt &stmt);
	//! SET or RESET; NotImplementedException for SET ... FROM CURRENT, SET TIME ZONE DEFAULT,
	//! RESET ALL and the LOCAL scope.
	unique_ptr<SetStatement> TransformSet(vellum_grammar::PNVariableSetStmt &stmt);
	unique_ptr<SetStatement> TransformSetVariable(vellum_grammar::PNVariableSetStmt &stmt);
	unique_ptr<SetStatement> TransformResetVariable(vellum_grammar::PNVariableSetStmt &stmt);
	unique_ptr<SelectStatement> TransformShowStmt(vellum_grammar::PNVariableShowStmt &stmt);
	unique_ptr<SelectStatement> TransformShowSelectStmt(vellum_grammar::PNVariableShowSelectStmt &stmt);
	unique_ptr<QueryNode> TransformShow(vellum_grammar::PNVariableShowStmt &stmt);
	unique_ptr<QueryNode> TransformShowSelect(vellum_grammar::PNVariableShowSelectStmt &stmt);
	//! A PragmaStatement, or a SetVariableStatement for an assignment pragma.
	unique_ptr<SQLStatement> TransformPragma(vellum_grammar::PNPragmaStmt &stmt);
	unique_ptr<ExplainStatement> TransformExplain(vellum_grammar::PNExplainStmt &stmt);
	unique_ptr<PrepareStatement> TransformPrepare(vellum_grammar::PNPrepareStmt &stmt);
	unique_ptr<ExecuteStatement> TransformExecute(vellum_grammar::PNExecuteStmt &stmt);
	unique_ptr<SQLStatement> TransformDeallocate(vellum_grammar::PNDeallocateStmt &stmt);
	unique_ptr<AttachStatement> TransformAttach(vellum_grammar::PNAttachStmt &stmt);
	unique_ptr<DetachStatement> TransformDetach(vellum_grammar::PNDetachStmt &stmt);
	//! SET schema = 'database[.schema]'.
	unique_ptr<SetStatement> TransformUse(vellum_grammar::PNUseStmt &stmt);
	unique_ptr<LoadStatement> TransformLoad(vellum_grammar::PNLoadStmt &stmt);
	unique_ptr<VacuumStatement> TransformVacuum(vellum_grammar::PNVacuumStmt &stmt);
	//! CALL system.main.[force_]checkpoint([database]).
	unique_ptr<CallStatement> TransformCheckpoint(vellum_grammar::PNCheckPointStmt &stmt);
	unique_ptr<CallStatement> TransformCall(vellum_grammar::PNCallStmt &stmt);

private:
	Transformer &RootTransformer();
	const Transformer &RootTransformer() const;
	void CheckParamKind(PreparedParamType type);
	unique_ptr<SQLStatement> TransformStatementInternal(vellum_grammar::PNNode &node);
	unique_ptr<ParsedExpression> TransformExpressionInternal(vellum_grammar::PNNode &node);
	unique_ptr<ParsedExpression> TransformWindowFunction(vellum_grammar::PNFuncCall &node, std::string catalog,
	                                                     std::string schema, const std::string &name,
	                                                     vector<unique_ptr<ParsedExpression>> children);
	void AddWindowDefinitions(vellum_grammar::PNList *window_list);

private:
	optional_ptr<Transformer> parent;
	ParserOptions &options;
	idx_t parameter_count = 0;
	case_insensitive_map_t<idx_t> parameter_map;
	PreparedParamType last_parameter_kind = PreparedParamType::INVALID;
	//! The WINDOW definitions this transformer has seen, by name.
	case_insensitive_map_t<vellum_grammar::PNWindowDef *> window_map;
	vector<unique_ptr<CreatePivotEntry>> pivot_entries;
	//! The CTE maps its WITH clauses filled (owned by the tree under construction).
	vector<CommonTableExpressionMap *> stored_cte_maps;
	bool in_window_definition = false;
	idx_t stack_depth;
};

//! The qualified name of a list of one to four string values; ParserException
//! for any other length.
QualifiedColumnName TransformQualifiedColumnName(vellum_grammar::PNList &list);

//! A foreign key of a table (no column name) or of the named column.
unique_ptr<ForeignKeyConstraint> TransformForeignKeyConstraint(vellum_grammar::PNConstraint &constraint,
                                                               optional_ptr<const std::string> column_name);
//! The conflict action of an ON CONFLICT clause; THROW without a clause.
OnConflictAction TransformOnConflictAction(vellum_grammar::PNOnConflictClause *clause);
//! The value a constant stands for; a bare word (column reference) gives its name as VARCHAR;
//! anything else NULL.
Value GetConstantExpressionValue(ParsedExpression &expression);

} // namespace vellum
