#pragma once

#include "vellum/parser/parsed_data/copy_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! COPY between a table (or a query) and a file.
class CopyStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::COPY_STATEMENT;

	//! A fresh CopyInfo.
	CopyStatement();
	~CopyStatement() override;

	unique_ptr<CopyInfo> info;

public:
	//! The info's SQL text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	CopyStatement(const CopyStatement &other);
};

} // namespace vellum
