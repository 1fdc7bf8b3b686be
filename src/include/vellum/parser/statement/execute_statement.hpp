#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

//! EXECUTE name(values): positional values are keyed by their position ("1", "2", ...),
//! named ones by their name.
class ExecuteStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::EXECUTE_STATEMENT;

	ExecuteStatement();
	~ExecuteStatement() override;

	std::string name;
	case_insensitive_map_t<unique_ptr<ParsedExpression>> named_values;

public:
	//! "EXECUTE name("1" := 42);".
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	ExecuteStatement(const ExecuteStatement &other);
};

} // namespace vellum
