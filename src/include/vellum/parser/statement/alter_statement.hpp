#pragma once

#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! An ALTER of a catalog entry (also RENAME, COMMENT ON and ALTER SEQUENCE ...
//! OWNED BY); the record says which entry and what changes.
class AlterStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::ALTER_STATEMENT;

	//! No record yet.
	AlterStatement();
	explicit AlterStatement(unique_ptr<AlterInfo> info);
	~AlterStatement() override;

	unique_ptr<AlterInfo> info;

public:
	//! The record's SQL text.
	std::string ToString() const override;
	//! The base fields and a copy of the record of the same kind.
	unique_ptr<SQLStatement> Copy() const override;

protected:
	AlterStatement(const AlterStatement &other);
};

} // namespace vellum
