#pragma once

#include "vellum/parser/parsed_data/detach_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! DETACH; the record is set by the creator.
class DetachStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::DETACH_STATEMENT;

	DetachStatement();
	~DetachStatement() override;

	unique_ptr<DetachInfo> info;

public:
	//! The record's own text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	DetachStatement(const DetachStatement &other);
};

} // namespace vellum
