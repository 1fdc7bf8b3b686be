#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/update_set_info.hpp"
#include "vellum/parser/tableref.hpp"

#include <cstdint>
#include <map>

namespace vellum {

//! The match condition of a WHEN clause; the order of the values is the order
//! in which the clauses are printed and tried.
enum class MergeActionCondition : uint8_t {
	WHEN_MATCHED = 0,
	WHEN_NOT_MATCHED_BY_SOURCE = 1,
	WHEN_NOT_MATCHED_BY_TARGET = 2
};

enum class MergeActionType : uint8_t {
	MERGE_UPDATE = 0,
	MERGE_DELETE = 1,
	MERGE_INSERT = 2,
	MERGE_DO_NOTHING = 3,
	MERGE_ERROR = 4
};

//! One WHEN clause of MERGE INTO, from its AND condition on.
class MergeIntoAction {
public:
	MergeIntoAction();
	~MergeIntoAction();

	MergeActionType action_type;
	//! The extra AND condition; may be null.
	unique_ptr<ParsedExpression> condition;
	//! The SET list of an UPDATE; null for UPDATE SET * and UPDATE BY NAME.
	unique_ptr<UpdateSetInfo> update_info;
	//! The column list of an INSERT.
	vector<std::string> insert_columns;
	//! The VALUES of an INSERT; for ERROR, the message as first element.
	vector<unique_ptr<ParsedExpression>> expressions;
	InsertColumnOrder column_order;
	bool default_values;

public:
	unique_ptr<MergeIntoAction> Copy() const;
	//! " AND condition THEN action" as SQL text; the WHEN part is the statement's.
	std::string ToString() const;
};

//! MERGE INTO target USING source {ON condition | USING (columns)} WHEN ...
class MergeIntoStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::MERGE_INTO_STATEMENT;

	MergeIntoStatement();
	~MergeIntoStatement() override;

	//! Required.
	unique_ptr<TableRef> target;
	//! Required.
	unique_ptr<TableRef> source;
	//! The ON condition; null when the join is written as USING (columns).
	unique_ptr<ParsedExpression> join_condition;
	vector<std::string> using_columns;
	//! The WHEN clauses by condition; within one condition in written order.
	std::map<MergeActionCondition, vector<unique_ptr<MergeIntoAction>>> actions;
	vector<unique_ptr<ParsedExpression>> returning_list;
	CommonTableExpressionMap cte_map;

public:
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;
	//! "WHEN MATCHED", "WHEN NOT MATCHED BY SOURCE" or "WHEN NOT MATCHED";
	//! InternalException "Unknown match condition" for another value.
	static std::string ActionConditionToString(MergeActionCondition condition);

protected:
	MergeIntoStatement(const MergeIntoStatement &other);
};

} // namespace vellum
