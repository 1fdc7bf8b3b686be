#pragma once

#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! DROP of a catalog entry; the record says which and how.
class DropStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::DROP_STATEMENT;

	//! A fresh DropInfo with its defaults.
	DropStatement();
	~DropStatement() override;

	unique_ptr<DropInfo> info;

public:
	//! The record's SQL text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	DropStatement(const DropStatement &other);
};

} // namespace vellum
