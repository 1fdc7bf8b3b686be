#pragma once

#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! DELETE FROM table [USING ...] [WHERE ...] [RETURNING ...]; TRUNCATE is a
//! DELETE without condition.
class DeleteStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::DELETE_STATEMENT;

	DeleteStatement();
	~DeleteStatement() override;

	//! The WHERE condition; may be null.
	unique_ptr<ParsedExpression> condition;
	//! The table rows are deleted from; required.
	unique_ptr<TableRef> table;
	vector<unique_ptr<TableRef>> using_clauses;
	vector<unique_ptr<ParsedExpression>> returning_list;
	CommonTableExpressionMap cte_map;

public:
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	DeleteStatement(const DeleteStatement &other);
};

} // namespace vellum
