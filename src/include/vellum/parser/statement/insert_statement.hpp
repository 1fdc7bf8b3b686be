#pragma once

#include "vellum/common/enums/on_conflict_action.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/statement/update_set_info.hpp"
#include "vellum/parser/tableref.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ExpressionListRef;

//! How the source columns of an INSERT meet the table's columns.
enum class InsertColumnOrder : uint8_t { INSERT_BY_POSITION = 0, INSERT_BY_NAME = 1 };

//! The ON CONFLICT clause of an INSERT, or the OR REPLACE / OR IGNORE shorthand.
class OnConflictInfo {
public:
	OnConflictInfo();
	~OnConflictInfo();

	OnConflictAction action_type;
	//! The conflict target's columns.
	vector<std::string> indexed_columns;
	//! The SET list of DO UPDATE; may be null.
	unique_ptr<UpdateSetInfo> set_info;
	//! The WHERE condition of the conflict target; may be null.
	unique_ptr<ParsedExpression> condition;

public:
	unique_ptr<OnConflictInfo> Copy() const;

protected:
	OnConflictInfo(const OnConflictInfo &other);
};

//! INSERT INTO table [(columns)] {SELECT ... | VALUES ... | DEFAULT VALUES} with its
//! ON CONFLICT clause, RETURNING list and WITH clause.
class InsertStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::INSERT_STATEMENT;

	//! Schema "main", everything else empty.
	InsertStatement();
	~InsertStatement() override;

	//! The rows; a VALUES list is a SELECT over an ExpressionListRef; null for DEFAULT VALUES.
	unique_ptr<SelectStatement> select_statement;
	//! The target column list as written.
	vector<std::string> columns;
	std::string table;
	//! Empty when not written.
	std::string schema;
	//! Empty when not written.
	std::string catalog;
	vector<unique_ptr<ParsedExpression>> returning_list;
	unique_ptr<OnConflictInfo> on_conflict_info;
	//! The target as a table reference (for its alias); may be null.
	unique_ptr<TableRef> table_ref;
	CommonTableExpressionMap cte_map;
	bool default_values;
	InsertColumnOrder column_order;

public:
	//! The statement as SQL text: "INSERT [OR REPLACE] INTO target ... source ...".
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;
	//! The VALUES list of a plain INSERT ... VALUES (a SELECT * over an ExpressionListRef without
	//! any other clause); null for any other source.
	optional_ptr<ExpressionListRef> GetValuesList() const;
	//! The DO clause of the action; NotImplementedException "type not implemented for
	//! OnConflictActionType" for a value outside the enumeration.
	static std::string OnConflictActionToString(OnConflictAction action);

protected:
	InsertStatement(const InsertStatement &other);
};

} // namespace vellum
