#pragma once

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! EXPLAIN of a statement.
//!
//! Least form: the statement, the kind and the format; printing it back as SQL raises
//! NotImplementedException until the syntax tree's EXPLAIN statement exists.
class ExplainStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::EXPLAIN_STATEMENT;

	ExplainStatement(unique_ptr<SQLStatement> stmt, ExplainType explain_type = ExplainType::EXPLAIN_STANDARD,
	                 ExplainFormat explain_format = ExplainFormat::DEFAULT)
	    : SQLStatement(TYPE), stmt(std::move(stmt)), explain_type(explain_type), explain_format(explain_format) {}

	unique_ptr<SQLStatement> stmt;
	ExplainType explain_type;
	ExplainFormat explain_format;

public:
	std::string ToString() const override {
		throw NotImplementedException("Printing an EXPLAIN statement is not implemented yet");
	}
	unique_ptr<SQLStatement> Copy() const override {
		auto result = make_uniq<ExplainStatement>(stmt->Copy(), explain_type, explain_format);
		result->statement_location = statement_location;
		result->statement_length = statement_length;
		result->named_param_map = named_param_map;
		result->query_text = query_text;
		return std::move(result);
	}
};

} // namespace vellum
