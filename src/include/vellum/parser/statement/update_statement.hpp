#pragma once

#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/update_set_info.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! UPDATE table SET ... [FROM ...] [WHERE ...] [RETURNING ...]. The WHERE
//! condition lives in the set info.
class UpdateStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::UPDATE_STATEMENT;

	UpdateStatement();
	~UpdateStatement() override;

	//! The updated table; required.
	unique_ptr<TableRef> table;
	//! The FROM clause; may be null.
	unique_ptr<TableRef> from_table;
	vector<unique_ptr<ParsedExpression>> returning_list;
	//! The SET list and the WHERE condition; required.
	unique_ptr<UpdateSetInfo> set_info;
	CommonTableExpressionMap cte_map;

public:
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	UpdateStatement(const UpdateStatement &other);
};

} // namespace vellum
