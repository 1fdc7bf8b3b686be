#pragma once

#include "vellum/parser/parsed_data/load_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! LOAD, INSTALL or FORCE INSTALL; the record is set by the creator.
class LoadStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::LOAD_STATEMENT;

	LoadStatement();
	~LoadStatement() override;

	unique_ptr<LoadInfo> info;

public:
	//! The record's own text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	LoadStatement(const LoadStatement &other);
};

} // namespace vellum
