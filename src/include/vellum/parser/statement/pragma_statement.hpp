#pragma once

#include "vellum/parser/parsed_data/pragma_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! A PRAGMA call; starts with an empty record.
class PragmaStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::PRAGMA_STATEMENT;

	PragmaStatement();
	~PragmaStatement() override;

	unique_ptr<PragmaInfo> info;

public:
	//! The record's own text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	PragmaStatement(const PragmaStatement &other);
};

} // namespace vellum
