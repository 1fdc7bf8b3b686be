#pragma once

#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! ATTACH; the record is set by the creator.
class AttachStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::ATTACH_STATEMENT;

	AttachStatement();
	~AttachStatement() override;

	unique_ptr<AttachInfo> info;

public:
	//! The record's own text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	AttachStatement(const AttachStatement &other);
};

} // namespace vellum
