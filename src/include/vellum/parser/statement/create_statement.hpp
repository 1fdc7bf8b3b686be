#pragma once

#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! A CREATE statement of any kind: the create record says what is created and how.
class CreateStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::CREATE_STATEMENT;

	//! No record yet.
	CreateStatement();
	~CreateStatement() override;

	unique_ptr<CreateInfo> info;

public:
	//! The record's SQL text.
	std::string ToString() const override;
	//! The base fields and a copy of the record of the same kind.
	unique_ptr<SQLStatement> Copy() const override;

protected:
	CreateStatement(const CreateStatement &other);
};

} // namespace vellum
