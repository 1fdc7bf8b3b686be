#pragma once

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

//! EXPLAIN [ANALYZE] of a statement, with the format of its output.
class ExplainStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::EXPLAIN_STATEMENT;

	ExplainStatement(unique_ptr<SQLStatement> stmt, ExplainType explain_type = ExplainType::EXPLAIN_STANDARD,
	                 ExplainFormat explain_format = ExplainFormat::DEFAULT);
	~ExplainStatement() override;

	unique_ptr<SQLStatement> stmt;
	ExplainType explain_type;
	ExplainFormat explain_format;

public:
	//! "", "(ANALYZE)", "(FORMAT JSON)" or "(ANALYZE, FORMAT JSON)".
	std::string OptionsToString() const;
	//! "EXPLAIN [options] statement".
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	ExplainStatement(const ExplainStatement &other);
};

} // namespace vellum
