#include "vellum/parser/transformer.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/grammar/node_tag.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/query_node/cte_node.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/alter_statement.hpp"
#include "vellum/parser/statement/copy_statement.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/delete_statement.hpp"
#include "vellum/parser/statement/drop_statement.hpp"
#include "vellum/parser/statement/export_statement.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/statement/update_statement.hpp"
#include "vellum/parser/statement/attach_statement.hpp"
#include "vellum/parser/statement/call_statement.hpp"
#include "vellum/parser/statement/detach_statement.hpp"
#include "vellum/parser/statement/execute_statement.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/parser/statement/load_statement.hpp"
#include "vellum/parser/statement/prepare_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/statement/set_statement.hpp"
#include "vellum/parser/statement/transaction_statement.hpp"
#include "vellum/parser/statement/vacuum_statement.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

Transformer::CreatePivotEntry::CreatePivotEntry() = default;
Transformer::CreatePivotEntry::~CreatePivotEntry() = default;

Transformer::DepthGuard::DepthGuard(Transformer &root_p, idx_t amount_p) : root(&root_p), amount(amount_p) {}

Transformer::DepthGuard::DepthGuard(DepthGuard &&other) noexcept : root(other.root), amount(other.amount) {
	other.root = nullptr;
}

Transformer::DepthGuard::~DepthGuard() {
	if (root) {
		root->stack_depth -= amount;
	}
}

Transformer::Transformer(ParserOptions &options_p) : options(options_p), stack_depth(DConstants::INVALID_INDEX) {}

Transformer::Transformer(Transformer &parent_p)
    : parent(&parent_p), options(parent_p.options), stack_depth(DConstants::INVALID_INDEX) {}

Transformer::~Transformer() = default;

Transformer &Transformer::RootTransformer() {
	Transformer *node = this;
	while (node->parent) {
		node = node->parent.get();
	}
	return *node;
}

const Transformer &Transformer::RootTransformer() const {
	const Transformer *node = this;
	while (node->parent) {
		node = node->parent.get();
	}
	return *node;
}

std::string Transformer::NodetypeToString(int tag) {
	return NodeTagName(tag);
}

idx_t Transformer::ParamCount() const {
	return RootTransformer().parameter_count;
}

void Transformer::SetParamCount(idx_t count) {
	RootTransformer().parameter_count = count;
}

void Transformer::CheckParamKind(PreparedParamType type) {
	auto last = RootTransformer().last_parameter_kind;
	if (last == PreparedParamType::INVALID) {
		return;
	}
	if ((last == PreparedParamType::NAMED) != (type == PreparedParamType::NAMED)) {
		throw NotImplementedException("Mixing named and positional parameters is not supported yet");
	}
}

bool Transformer::GetParam(const std::string &identifier, idx_t &index, PreparedParamType type) {
	CheckParamKind(type);
	auto &root = RootTransformer();
	auto entry = root.parameter_map.find(identifier);
	if (entry == root.parameter_map.end()) {
		return false;
	}
	index = entry->second;
	return true;
}

void Transformer::SetParam(const std::string &identifier, idx_t index, PreparedParamType type) {
	CheckParamKind(type);
	auto &root = RootTransformer();
	root.last_parameter_kind = type;
	root.parameter_map[identifier] = index;
}

void Transformer::ClearParameters() {
	auto &root = RootTransformer();
	root.parameter_count = 0;
	root.parameter_map.clear();
}

void Transformer::Clear() {
	ClearParameters();
	pivot_entries.clear();
}

void Transformer::InitializeStackCheck() {
	stack_depth = 0;
}

Transformer::DepthGuard Transformer::StackCheck(idx_t extra) {
	auto &root = RootTransformer();
	idx_t depth = root.stack_depth + extra;
	if (depth >= options.max_expression_depth) {
		throw ParserException("Max expression depth limit of %lld exceeded. Use \"SET max_expression_depth TO x\" to "
		                      "increase the maximum expression depth.",
		                      static_cast<int64_t>(options.max_expression_depth));
	}
	root.stack_depth = depth;
	return DepthGuard(root, extra);
}

void Transformer::SetQueryLocation(ParsedExpression &expression, int location) {
	if (location >= 0) {
		expression.query_location = optional_idx(static_cast<idx_t>(location));
	}
}

void Transformer::SetQueryLocation(TableRef &ref, int location) {
	if (location >= 0) {
		ref.query_location = optional_idx(static_cast<idx_t>(location));
	}
}

bool Transformer::HasPivotEntries() {
	return !GetPivotEntries().empty();
}

idx_t Transformer::PivotEntryCount() {
	return GetPivotEntries().size();
}

vector<unique_ptr<Transformer::CreatePivotEntry>> &Transformer::GetPivotEntries() {
	return RootTransformer().pivot_entries;
}

void Transformer::PivotEntryCheck(const std::string &type) {
	auto &entries = GetPivotEntries();
	if (entries.empty()) {
		return;
	}
	throw ParserException("PIVOT statements with pivot elements extracted from the data cannot be used in %ss.\nIn "
	                      "order to use PIVOT in a %s the PIVOT values must be manually specified, e.g.:\nPIVOT ... "
	                      "ON %s IN (val1, val2, ...)",
	                      type, type, entries[0]->column->ToString());
}

bool Transformer::TransformParseTree(PNList *tree, vector<unique_ptr<SQLStatement>> &statements) {
	InitializeStackCheck();
	for (auto cell = list_head(tree); cell; cell = cell->next) {
		Clear();
		auto statement = TransformStatement(*static_cast<PNNode *>(cell->data));
		if (HasPivotEntries()) {
			// the statements that create the PIVOT enum types would go first
			throw NotImplementedException("PIVOT statements whose values come from the data are not supported yet");
		}
		statements.push_back(std::move(statement));
	}
	return true;
}

unique_ptr<SQLStatement> Transformer::TransformStatement(PNNode &node) {
	auto result = TransformStatementInternal(node);
	if (!parameter_map.empty()) {
		result->named_param_map = parameter_map;
	}
	return result;
}

unique_ptr<SQLStatement> Transformer::TransformStatementInternal(PNNode &node) {
	switch (node.type) {
	case T_RawStmt: {
		auto &raw = reinterpret_cast<PNRawStmt &>(node);
		auto result = TransformStatement(*raw.statement);
		if (result) {
			result->statement_location = NumericCast<idx_t>(raw.location);
			result->statement_length = NumericCast<idx_t>(raw.length);
		}
		return result;
	}
	case T_SelectStmt:
		return TransformSelectStmt(reinterpret_cast<PNSelectStmt &>(node));
	case T_CreateStmt:
		return TransformCreateTable(reinterpret_cast<PNCreateStmt &>(node));
	case T_CreateTableAsStmt:
		return TransformCreateTableAs(reinterpret_cast<PNCreateTableAsStmt &>(node));
	case T_CreateSchemaStmt:
		return TransformCreateSchema(reinterpret_cast<PNCreateSchemaStmt &>(node));
	case T_ViewStmt:
		return TransformCreateView(reinterpret_cast<PNViewStmt &>(node));
	case T_CreateTypeStmt:
		return TransformCreateType(reinterpret_cast<PNCreateTypeStmt &>(node));
	case T_IndexStmt:
		return TransformCreateIndex(reinterpret_cast<PNIndexStmt &>(node));
	case T_CreateSeqStmt:
		return TransformCreateSequence(reinterpret_cast<PNCreateSeqStmt &>(node));
	case T_AlterSeqStmt:
		return TransformAlterSequence(reinterpret_cast<PNAlterSeqStmt &>(node));
	case T_AlterTableStmt:
		return TransformAlter(reinterpret_cast<PNAlterTableStmt &>(node));
	case T_RenameStmt:
		return TransformRename(reinterpret_cast<PNRenameStmt &>(node));
	case T_CommentOnStmt:
		return TransformCommentOn(reinterpret_cast<PNCommentOnStmt &>(node));
	case T_DropStmt:
		return TransformDrop(reinterpret_cast<PNDropStmt &>(node));
	case T_InsertStmt:
		return TransformInsert(reinterpret_cast<PNInsertStmt &>(node));
	case T_UpdateStmt:
		return TransformUpdate(reinterpret_cast<PNUpdateStmt &>(node));
	case T_DeleteStmt:
		return TransformDelete(reinterpret_cast<PNDeleteStmt &>(node));
	case T_PNMergeIntoStmt:
		return TransformMergeInto(reinterpret_cast<PNMergeIntoStmt &>(node));
	case T_CopyStmt:
		return TransformCopy(reinterpret_cast<PNCopyStmt &>(node));
	case T_PNCopyDatabaseStmt:
		return TransformCopyDatabase(reinterpret_cast<PNCopyDatabaseStmt &>(node));
	case T_PNExportStmt:
		return TransformExport(reinterpret_cast<PNExportStmt &>(node));
	case T_PNImportStmt:
		return TransformImport(reinterpret_cast<PNImportStmt &>(node));
	case T_TransactionStmt:
		return TransformTransaction(reinterpret_cast<PNTransactionStmt &>(node));
	case T_VariableSetStmt:
		return TransformSet(reinterpret_cast<PNVariableSetStmt &>(node));
	case T_VariableShowStmt:
		return TransformShowStmt(reinterpret_cast<PNVariableShowStmt &>(node));
	case T_VariableShowSelectStmt:
		return TransformShowSelectStmt(reinterpret_cast<PNVariableShowSelectStmt &>(node));
	case T_PNPragmaStmt:
		return TransformPragma(reinterpret_cast<PNPragmaStmt &>(node));
	case T_ExplainStmt:
		return TransformExplain(reinterpret_cast<PNExplainStmt &>(node));
	case T_PrepareStmt:
		return TransformPrepare(reinterpret_cast<PNPrepareStmt &>(node));
	case T_ExecuteStmt:
		return TransformExecute(reinterpret_cast<PNExecuteStmt &>(node));
	case T_DeallocateStmt:
		return TransformDeallocate(reinterpret_cast<PNDeallocateStmt &>(node));
	case T_PNAttachStmt:
		return TransformAttach(reinterpret_cast<PNAttachStmt &>(node));
	case T_PNDetachStmt:
		return TransformDetach(reinterpret_cast<PNDetachStmt &>(node));
	case T_PNUseStmt:
		return TransformUse(reinterpret_cast<PNUseStmt &>(node));
	case T_LoadStmt:
		return TransformLoad(reinterpret_cast<PNLoadStmt &>(node));
	case T_VacuumStmt:
		return TransformVacuum(reinterpret_cast<PNVacuumStmt &>(node));
	case T_CheckPointStmt:
		return TransformCheckpoint(reinterpret_cast<PNCheckPointStmt &>(node));
	case T_CallStmt:
		return TransformCall(reinterpret_cast<PNCallStmt &>(node));
	default:
		// every other statement kind (their transforms arrive with their statements)
		throw NotImplementedException(NodetypeToString(node.type));
	}
}

unique_ptr<QueryNode> Transformer::TransformMaterializedCTE(unique_ptr<QueryNode> root) {
	if (root->cte_map.map.empty()) {
		return root;
	}
	vector<unique_ptr<CTENode>> cte_nodes;
	for (auto &entry : root->cte_map.map) {
		auto cte = make_uniq<CTENode>();
		cte->cte_name = entry.first;
		// a query transformed from SQL is already wrapped in the CTE nodes of its
		// own WITH clause: wrapping it again would repeat them at every level
		auto query = entry.second->query->node->Copy();
		cte->query =
		    query->type == QueryNodeType::CTE_NODE ? std::move(query) : TransformMaterializedCTE(std::move(query));
		cte->aliases = entry.second->aliases;
		cte->materialized = entry.second->materialized;
		cte_nodes.push_back(std::move(cte));
	}
	// the first CTE ends up outermost, the query itself innermost
	for (auto it = cte_nodes.rbegin(); it != cte_nodes.rend(); ++it) {
		auto &cte = *it;
		cte->cte_map = root->cte_map.Copy();
		cte->child = std::move(root);
		root = std::move(cte);
	}
	return root;
}

} // namespace vellum
