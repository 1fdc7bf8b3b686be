#pragma once

#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! CALL of a table function: binds as SELECT * FROM the function.
class CallStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::CALL_STATEMENT;

	//! No function yet.
	CallStatement();
	~CallStatement() override;

	unique_ptr<ParsedExpression> function;

public:
	//! "CALL f(...);".
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	CallStatement(const CallStatement &other);
};

} // namespace vellum
